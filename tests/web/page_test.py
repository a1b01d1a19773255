#!/usr/bin/python3
"""The web build in headless Chromium, served from 127.0.0.1, against the Linux build of the same
tree: the start screen looks the same, a scripted session dumps the same scene at the same
frames, a kept system is still there after the page is loaded again, a screenshot the game
takes arrives as a download that decodes, and the share key puts the picture in the downloads
and the share text on the clipboard (with the next press where the browser wants one).

  tests/web/page_test.py BUILD_WEB_DIR LINUX_SKYLOOM

Prints one line per check and closes with "N passed, N failed"; exits 1 when any failed.
"""
import asyncio
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import browser  # noqa: E402
import png  # noqa: E402

WIDTH, HEIGHT = 1280, 720
DT = "0.016666668"  # one 60 Hz frame, fixed, so both builds step alike
PAGE_SECONDS = 180  # software WebGL on a shared machine is slow; a run that passes takes far less


# A browser that takes the clipboard only inside a key or tap handler, as Safari does; the real
# write stays at hand for the test's own use.
STRICT_CLIPBOARD = """
(() => {
  const clip = navigator.clipboard, real = clip.writeText.bind(clip);
  const presses = ['keydown', 'keyup', 'pointerdown', 'pointerup', 'touchstart', 'touchend', 'click'];
  clip.realWriteText = real;
  clip.writeText = t => window.event && presses.includes(window.event.type) ? real(t)
      : Promise.reject(new DOMException('outside a key press or tap', 'NotAllowedError'));
})();
"""


class Handler(http.server.SimpleHTTPRequestHandler):
    """The page's folder, and tests/web/ under /tests/web/ for the scripts the pages fetch."""

    def __init__(self, *args, page_dir, **kwargs):
        self.page_dir = page_dir
        super().__init__(*args, directory=page_dir, **kwargs)

    def translate_path(self, path):
        clean = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
        if clean.startswith("/tests/web/"):
            name = os.path.basename(clean)
            return os.path.join(HERE, name) if name.endswith(".txt") else os.path.join(HERE, "-none-")
        return super().translate_path(path)

    def log_message(self, *args):
        pass


def serve(page_dir):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, page_dir=page_dir))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}"


def page_url(base, args):
    return base + "/skyloom.html?" + urllib.parse.urlencode([("arg", a) for a in args])


def run_linux(binary, args, folder):
    """The Linux build with a window (a virtual display), as the page has one."""
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", binary, "--size", f"{WIDTH}x{HEIGHT}",
           "--data", os.path.join(folder, "data"), "--cache", os.path.join(folder, "cache"), *args]
    done = subprocess.run(cmd, cwd=folder, env=env, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise AssertionError(f"the Linux build failed ({done.returncode}): {done.stderr[-800:]}")
    return done.stdout


def compare_json(a, b, path="", out=None, atol=1e-3, rtol=1e-4):
    """Differences between two dumps: numbers within tolerance, everything else equal."""
    out = [] if out is None else out
    if len(out) >= 20:
        return out
    if isinstance(a, bool) or isinstance(b, bool) or not isinstance(a, (int, float)) or not isinstance(b, (int, float)):
        if type(a) != type(b) and not (isinstance(a, (int, float)) and isinstance(b, (int, float))):
            out.append(f"{path}: {json.dumps(a)[:80]} vs {json.dumps(b)[:80]}")
        elif isinstance(a, dict):
            for k in sorted(set(a) | set(b)):
                if k not in a or k not in b:
                    out.append(f"{path}/{k}: only in the {'page' if k in a else 'Linux'} dump")
                else:
                    compare_json(a[k], b[k], f"{path}/{k}", out, atol, rtol)
        elif isinstance(a, list):
            if len(a) != len(b):
                out.append(f"{path}: {len(a)} entries vs {len(b)}")
            for i, (x, y) in enumerate(zip(a, b)):
                compare_json(x, y, f"{path}[{i}]", out, atol, rtol)
        elif a != b:
            out.append(f"{path}: {json.dumps(a)[:80]} vs {json.dumps(b)[:80]}")
    elif abs(a - b) > atol + rtol * max(abs(a), abs(b)):
        out.append(f"{path}: {a} vs {b}")
    return out


def image_difference(path_a, path_b):
    """(mean absolute difference per channel, share of pixels off by more than 64 in a channel)."""
    wa, ha, ra = png.read(path_a)
    wb, hb, rb = png.read(path_b)
    if (wa, ha) != (wb, hb):
        raise AssertionError(f"the pictures are {wa}x{ha} and {wb}x{hb}")
    total = far = 0
    for x, y in zip(ra, rb):
        d = [abs(p - q) for p, q in zip(x, y)]
        total += sum(d)
        far += sum(1 for i in range(0, len(d), 3) if max(d[i], d[i + 1], d[i + 2]) > 64)
    return total / (wa * ha * 3), far / (wa * ha)


class Checks:
    def __init__(self, page_dir, linux, work):
        self.page_dir, self.linux, self.work = page_dir, linux, work
        self.passed = self.failed = 0

    async def load(self, page, args, what):
        """Opens the page with a command line and waits for its run to end."""
        await page.go(page_url(self.base, args))
        if not await page.wait_for("document.title == 'skyloom: done'", PAGE_SECONDS):
            lines = "\n  ".join(t for _, t in page.browser.console[-15:])
            raise AssertionError(f"{what}: the page's run did not end in {PAGE_SECONDS} s; its console:\n  {lines}")
        errors = [t for kind, t in page.browser.console if kind == "exception"]
        if errors:
            raise AssertionError(f"{what}: the page threw: {errors[0][:300]}")

    async def start_screen(self, b):
        """The page loads and draws the start screen as the Linux build does."""
        page = await b.new_page()
        args = ["--seed", "5", "--dt", DT, "--frames", "120"]
        await self.load(page, args, "start screen")
        shot = os.path.join(self.work, "page-start.png")
        await page.screenshot(shot)
        # The Linux screenshot comes from a frame after the last one: 119 + 1 is the page's 120th.
        reference = os.path.join(self.work, "linux-start.png")
        run_linux(self.linux, ["--seed", "5", "--dt", DT, "--frames", "119", "--screenshot", reference],
                  os.path.join(self.work, "linux-start"))
        mean, far = image_difference(shot, reference)
        print(f"  start screen: mean difference {mean:.2f} of 255, {far * 100:.2f}% of pixels far off")
        # Two software rasterisers (SwiftShader, llvmpipe) smooth edges and text a little
        # differently; a missing or misplaced panel, text or body moves these by far more.
        assert mean < 4.0 and far < 0.02, f"the page's start screen differs from Linux's ({shot}, {reference})"
        await page.close()

    async def scripted_session(self, b):
        """Sol, satellites and a focus change: the dumps equal the Linux build's at the same frames."""
        page = await b.new_page()
        args = ["--seed", "5", "--dt", DT, "--frames", "310", "--script", "tests/web/session.txt"]
        await self.load(page, args, "session")
        dumps = await page.dumps()
        folder = os.path.join(self.work, "linux-session")
        run_linux(self.linux, args[:-1] + [os.path.join(HERE, "session.txt")], folder)
        for name in ("sol-150.json", "sol-300.json"):
            assert name in dumps, f"the page shows no dump {name} (it has {sorted(dumps)})"
            web = json.loads(dumps[name])
            linux = json.load(open(os.path.join(folder, name)))
            differences = compare_json(web, linux)
            assert not differences, f"{name} differs from Linux's:\n    " + "\n    ".join(differences)
            print(f"  {name}: equal to Linux's ({len(dumps[name])} bytes)")
        galaxy = re.search(r'"IDName": "([^"]*)"', dumps["sol-300.json"])
        assert galaxy and galaxy.group(1) == "Sol", "the session did not travel to Sol"
        deployed = sum(1 for _, t in b.console if t.startswith("log: Deployed satellite"))
        assert deployed > 0, "no satellite was deployed in the page"
        await page.close()

    async def kept_system(self, b):
        """A system kept in one page load is offered (and starts) in the next."""
        page = await b.new_page()
        saves = "Module.skyloomPage ? Module.skyloomPage.saves : 0"
        await self.load(page, ["--seed", "11", "--dt", DT, "--frames", "160", "--script", "tests/web/keep.txt"], "keep")
        kept = [m for _, t in b.console for m in re.findall(r"dev: Kept the system of (.+) in '([^']+)'", t)]
        assert kept, "the page did not keep the system"
        name, path = kept[-1]
        assert path.startswith("/skyloom/data/"), f"kept in {path}, outside the lasting folder"
        assert await page.wait_for(f"{saves} >= 1", 30), "the kept system was never saved to IndexedDB"
        await page.go("about:blank")
        # The same tab loads the game again: only what IndexedDB kept can bring the system back.
        b.console.clear()
        await self.load(page, ["--galaxy", name, "--dt", DT, "--frames", "30", "--dump-scene", "kept.json"], "reload")
        dump = (await page.dumps()).get("kept.json", "")
        assert f'"IDName": "{name}"' in dump, f"after a reload the game did not start in the kept system {name}"
        print(f"  kept '{name}' and started in it after a reload")
        await page.close()

    async def screenshot_download(self, b):
        """A screenshot the game takes comes down as a PNG of the canvas's size."""
        downloads = os.path.join(self.work, "downloads")
        page = await b.new_page(downloads=downloads)
        await self.load(page, ["--seed", "5", "--dt", DT, "--frames", "100", "--script", "tests/web/shot.txt"], "shot")
        target = os.path.join(downloads, "skyloom-shot.png")
        deadline = time.monotonic() + 30
        while not os.path.exists(target) and time.monotonic() < deadline:
            await asyncio.sleep(0.2)
        assert os.path.exists(target), f"no download arrived in {downloads} ({os.listdir(downloads)})"
        width, height, rows = png.read(target)
        assert (width, height) == (WIDTH, HEIGHT), f"the download is {width}x{height}, not the canvas's {WIDTH}x{HEIGHT}"
        lit = sum(1 for row in rows for i in range(0, len(row), 3) if max(row[i:i + 3]) > 40)
        assert lit > width * height // 100, "the downloaded picture is (nearly) black"
        print(f"  downloaded {os.path.getsize(target)} bytes, {width}x{height}, {lit} lit pixels")
        await page.close()

    async def share_to_clipboard(self, b):
        """F12 in a running page, as a person presses it: the picture comes down under its capture
        name and the share text reaches the browser's clipboard, the text a share sheet gets from
        the Linux build but for the date, which is the picture's. Under a browser that takes the
        clipboard only inside a key or tap handler (Safari's rule, played here by a stand-in), the
        next press carries the text."""
        expected = self.linux_share_text()
        for strict in (False, True):
            what = "inside a press only" if strict else "soon after a press"
            downloads = os.path.join(self.work, f"share-downloads-{int(strict)}")
            await b.grant(self.base, ["clipboardReadWrite", "clipboardSanitizedWrite"])
            page = await b.new_page(downloads=downloads)
            # The clipboard serves only a page that has the focus, as one typed into has.
            await page.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
            if strict:
                await page.send("Page.addScriptToEvaluateOnNewDocument", {"source": STRICT_CLIPBOARD})
            await page.go(page_url(self.base, ["--seed", "5", "--dt", DT]))
            assert await page.wait_for("Module.skyloomPage && Module.skyloomPage.readyMs > 0", PAGE_SECONDS), \
                f"{what}: the page's game never started"
            before = "not the share text"
            write = "navigator.clipboard.realWriteText || navigator.clipboard.writeText.bind(navigator.clipboard)"
            await page.evaluate(f"({write})('{before}')", await_promise=True)
            await asyncio.sleep(1)
            b.console.clear()
            await page.press("F12", "F12", 123)
            clipboard = "navigator.clipboard.readText()"
            deadline = time.monotonic() + 60
            names = []
            text = before
            while time.monotonic() < deadline and not (names and (text != before or strict)):
                names = [n for n in os.listdir(downloads) if not n.endswith(".crdownload")]
                text = await page.evaluate(clipboard, await_promise=True)
                await asyncio.sleep(0.2)
            if strict:
                await asyncio.sleep(1)  # the text follows the picture within a frame or two
                text = await page.evaluate(clipboard, await_promise=True)
                assert text == before, f"{what}: the clipboard took a write outside a press: {text!r}"
                await page.press("Shift", "ShiftLeft", 16)
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline and text == before:
                    await asyncio.sleep(0.2)
                    text = await page.evaluate(clipboard, await_promise=True)
                assert text != before, f"{what}: the next press did not carry the share text to the clipboard"
            assert text != before, f"{what}: the share text never reached the clipboard ({b.console[-3:]})"
            assert len(names) == 1, f"{what}: F12 should bring one download, not {names}"
            picture = re.fullmatch(r"Skyloom_(\d{4})(\d\d)(\d\d)(\d\d)(\d\d)\d\d\.png", names[0])
            assert picture, f"{what}: the picture came down as {names[0]}, not as its capture is named"
            width, height, _ = png.read(os.path.join(downloads, names[0]))
            assert (width, height) == (WIDTH, HEIGHT), f"{what}: the shared picture is {width}x{height}"
            kept = await page.evaluate("FS.analyzePath('/skyloom/data/Pictures').exists")
            assert not kept, f"{what}: the page kept a copy of the picture in its lasting storage"

            date, _, rest = text.partition("\n")
            assert rest == expected, f"{what}: the clipboard holds {text!r}, the Linux build shares ...{expected!r}"
            # Dated within a minute of when the picture's name was stamped.
            stamped = time.mktime(time.strptime("".join(picture.groups()), "%Y%m%d%H%M"))
            dated = re.fullmatch(r"(\d{4})/(\d\d)/(\d\d)-(\d\d):(\d\d)", date)
            assert dated, f"{what}: the clipboard's first line {date!r} is no date"
            assert abs(time.mktime(time.strptime("".join(dated.groups()), "%Y%m%d%H%M")) - stamped) <= 60, \
                f"{what}: the share text is dated {date}, the picture {names[0]}"
            print(f"  {what}: {names[0]} came down; the clipboard holds {text!r}")
            await page.close()

    def linux_share_text(self):
        """The share text after its date line, as the Linux build hands it to a share sheet."""
        script = os.path.join(self.work, "share.txt")
        with open(script, "w") as f:
            f.write("30 button ScreenShot down\n31 button ScreenShot up\n90 quit\n")
        folder = os.path.join(self.work, "linux-share")
        done = subprocess.run([self.linux, "--headless", "--platform", "android", "--seed", "5",
                               "--data", os.path.join(folder, "data"), "--cache", os.path.join(folder, "cache"),
                               "--script", script], capture_output=True, text=True, timeout=300)
        shares = [json.loads(line[len("share: "):]) for line in done.stdout.splitlines() if line.startswith("share: ")]
        assert len(shares) == 1, f"the Linux build made {len(shares)} share requests ({done.stderr[-300:]})"
        date, _, rest = shares[0]["text"].partition("\n")
        assert re.fullmatch(r"\d{4}/\d\d/\d\d-\d\d:\d\d", date), f"the Linux date line is {date!r}"
        return rest

    async def run(self):
        server, self.base = serve(self.page_dir)
        try:
            async with browser.Browser(WIDTH, HEIGHT, os.path.join(self.work, "profile")) as b:
                for check in (self.start_screen, self.scripted_session, self.kept_system, self.screenshot_download,
                              self.share_to_clipboard):
                    b.console.clear()
                    t0 = time.monotonic()
                    try:
                        await check(b)
                        self.passed += 1
                        print(f"PASS {check.__name__} ({time.monotonic() - t0:.1f} s)")
                    except Exception as e:  # one failed check must not hide the others
                        self.failed += 1
                        print(f"FAIL {check.__name__} ({time.monotonic() - t0:.1f} s): {e}")
                    sys.stdout.flush()
        finally:
            server.shutdown()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    page_dir, linux = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for f in ("skyloom.html", "skyloom.js", "skyloom.wasm", "skyloom.data"):
        if not os.path.exists(os.path.join(page_dir, f)):
            sys.exit(f"page_test: {page_dir} has no {f}: build it with ./skyloom.sh web")
    work = tempfile.mkdtemp(prefix="skyloom-page-test-")
    checks = Checks(page_dir, linux, work)
    asyncio.run(checks.run())
    print(f"{checks.passed} passed, {checks.failed} failed")
    if checks.failed == 0:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"pictures, dumps and the browser's profile stay in {work}")
    sys.exit(1 if checks.failed else 0)


if __name__ == "__main__":
    main()
