"""Headless Chromium driven over its DevTools protocol, for the web build's checks and for
playing the page by hand from a script (keys, mouse, touches, screenshots).

Needs Debian's chromium and python3-websockets (run with /usr/bin/python3). Chromium draws
WebGL 2 in software (SwiftShader through ANGLE); it runs without its sandbox only as root,
where the sandbox cannot start.
"""
import asyncio
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websockets

GL_FLAGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]


class BrowserError(RuntimeError):
    pass


class Browser:
    """One Chromium process with its own profile folder; pages share the profile, so the
    page's lasting storage (IndexedDB) outlives a page and a reload."""

    def __init__(self, width=1280, height=720, profile=None):
        self.width, self.height = width, height
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="skyloom-chromium-")
        self.process = None
        self.socket = None
        self.next_id = 0
        self.waiting = {}
        self.console = []  # (level, text) of every page, in order
        self.reader = None

    async def __aenter__(self):
        await self.start()
        return self

    async def __aexit__(self, *exc):
        await self.close()

    async def start(self):
        args = ["chromium", "--headless=new", *GL_FLAGS, "--no-first-run", "--no-default-browser-check",
                "--disable-extensions", "--disable-background-networking", "--disable-sync",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", "--mute-audio",
                f"--window-size={self.width},{self.height}", "--remote-debugging-port=0",
                f"--user-data-dir={self.profile}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        active = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(active):
            os.remove(active)
        os.makedirs(self.profile, exist_ok=True)
        self.log = open(os.path.join(self.profile, "chromium.log"), "ab")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(active) or len(open(active).read().split()) < 2:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise BrowserError("chromium did not open its DevTools port (log: %s/chromium.log)" % self.profile)
            await asyncio.sleep(0.05)
        port, path = open(active).read().split()[:2]
        self.socket = await websockets.connect(f"ws://127.0.0.1:{port}{path}", max_size=256 << 20)
        self.reader = asyncio.ensure_future(self.read())

    async def read(self):
        try:
            async for raw in self.socket:
                message = json.loads(raw)
                if "id" in message:
                    future = self.waiting.pop(message["id"], None)
                    if future and not future.done():
                        future.set_result(message)
                elif message.get("method") == "Runtime.consoleAPICalled":
                    p = message["params"]
                    text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
                    self.console.append((p.get("type", "log"), text))
                elif message.get("method") == "Runtime.exceptionThrown":
                    d = message["params"]["exceptionDetails"]
                    self.console.append(("exception", d.get("exception", {}).get("description", d.get("text", ""))))
        except websockets.ConnectionClosed:
            pass

    async def send(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        future = asyncio.get_running_loop().create_future()
        self.waiting[self.next_id] = future
        await self.socket.send(json.dumps(message))
        answer = await asyncio.wait_for(future, timeout)
        if "error" in answer:
            raise BrowserError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    async def grant(self, origin, permissions):
        """Permissions a person would give the site, e.g. ["clipboardReadWrite"]."""
        await self.send("Browser.grantPermissions", {"origin": origin, "permissions": permissions})

    async def new_page(self, downloads=None, touch=False):
        target = await self.send("Target.createTarget", {"url": "about:blank"})
        attached = await self.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})
        page = Page(self, target["targetId"], attached["sessionId"])
        await page.send("Page.enable")
        await page.send("Runtime.enable")
        await page.send("Emulation.setDeviceMetricsOverride",
                        {"width": self.width, "height": self.height, "deviceScaleFactor": 1, "mobile": False})
        if touch:
            await page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if downloads:
            os.makedirs(downloads, exist_ok=True)
            await self.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        return page

    async def close(self):
        if self.socket:
            try:
                await asyncio.wait_for(self.send("Browser.close", timeout=5), 5)
            except Exception:
                pass
            await self.socket.close()
        if self.reader:
            self.reader.cancel()
        if self.process:
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session

    async def send(self, method, params=None, timeout=60):
        return await self.browser.send(method, params, self.session, timeout)

    async def go(self, url):
        await self.send("Page.navigate", {"url": url})

    async def evaluate(self, expression, await_promise=False):
        r = await self.send("Runtime.evaluate",
                            {"expression": expression, "returnByValue": True, "awaitPromise": await_promise})
        if "exceptionDetails" in r:
            raise BrowserError(f"{expression}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    async def wait_for(self, expression, timeout, what=None):
        """Polls a JavaScript expression until it is true; False after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if await self.evaluate(expression):
                    return True
            except BrowserError:
                pass  # the page is between documents
            await asyncio.sleep(0.1)
        return False

    async def screenshot(self, path):
        shot = await self.send("Page.captureScreenshot", {"format": "png"})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    async def dumps(self):
        """The page's script outputs: {data-file: text}."""
        return await self.evaluate(
            "Object.fromEntries([...document.querySelectorAll('pre.skyloom-dump')]"
            ".map(p => [p.dataset.file, p.textContent]))")

    # Input, in CSS pixels of the page (origin top-left).
    async def key(self, key, code=None, key_code=0, down=True):
        event = {"type": "keyDown" if down else "keyUp", "key": key, "code": code or key,
                 "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code}
        if down and len(key) == 1:
            event["text"] = key
        await self.send("Input.dispatchKeyEvent", event)

    async def press(self, key, code=None, key_code=0, hold=0.1):
        await self.key(key, code, key_code, True)
        await asyncio.sleep(hold)
        await self.key(key, code, key_code, False)

    async def mouse(self, kind, x, y, button="left", buttons=1, delta_y=0):
        event = {"type": kind, "x": x, "y": y, "button": button if kind != "mouseMoved" else "none",
                 "buttons": buttons if kind != "mouseReleased" else 0, "clickCount": 1}
        if kind == "mouseWheel":
            event.update({"button": "none", "deltaX": 0, "deltaY": delta_y})
        await self.send("Input.dispatchMouseEvent", event)

    async def click(self, x, y, hold=0.1):
        await self.mouse("mouseMoved", x, y, buttons=0)
        await self.mouse("mousePressed", x, y)
        await asyncio.sleep(hold)
        await self.mouse("mouseReleased", x, y)

    async def drag(self, start, end, steps=10, pause=0.03):
        await self.mouse("mouseMoved", *start, buttons=0)
        await self.mouse("mousePressed", *start)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            await self.mouse("mouseMoved", x, y)
            await asyncio.sleep(pause)
        await self.mouse("mouseReleased", *end)

    async def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y), ...] with ids by position."""
        tps = [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]
        await self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": tps if kind != "touchEnd" else []})

    async def pinch(self, centre, start_gap, end_gap, steps=10, pause=0.03):
        def points(gap):
            return [(centre[0] - gap / 2, centre[1]), (centre[0] + gap / 2, centre[1])]
        await self.touch("touchStart", points(start_gap))
        for i in range(1, steps + 1):
            await self.touch("touchMove", points(start_gap + (end_gap - start_gap) * i / steps))
            await asyncio.sleep(pause)
        await self.touch("touchEnd", [])

    async def swipe(self, start, end, steps=10, pause=0.03):
        await self.touch("touchStart", [start])
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            await self.touch("touchMove", [(x, y)])
            await asyncio.sleep(pause)
        await self.touch("touchEnd", [])

    async def close(self):
        await self.browser.send("Target.closeTarget", {"targetId": self.target})
