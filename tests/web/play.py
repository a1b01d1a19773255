#!/usr/bin/python3
"""Plays the page in headless Chromium as a person would, from a list of steps, and keeps a
screenshot after each: mouse clicks, drags and the wheel, keys, and with --touch one- and two-finger
gestures on an emulated touch screen. For looking at the game, not a test: nothing is checked.

  tests/web/play.py BUILD_WEB_DIR OUT_DIR [--touch] [--size WxH]
"""
import argparse
import asyncio
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import browser  # noqa: E402
import page_test  # noqa: E402

KEYS = {"1": ("1", "Digit1", 49), "0": ("0", "Digit0", 48), "space": (" ", "Space", 32),
        "tab": ("Tab", "Tab", 9), "escape": ("Escape", "Escape", 27), "q": ("q", "KeyQ", 81),
        "b": ("b", "KeyB", 66), "o": ("o", "KeyO", 79), "l": ("l", "KeyL", 76), "f12": ("F12", "F12", 123),
        "return": ("Enter", "Enter", 13), "n": ("n", "KeyN", 78)}


async def play(page_dir, out, touch, width, height):
    os.makedirs(out, exist_ok=True)
    server, base = page_test.serve(page_dir)
    n = 0
    async with browser.Browser(width, height) as b:
        page = await b.new_page(downloads=os.path.join(out, "downloads"), touch=touch)

        async def shot(name):
            nonlocal n
            n += 1
            await page.screenshot(os.path.join(out, f"{n:02d}-{name}.png"))

        await page.go(base + "/skyloom.html")
        await page.wait_for("Module.skyloomPage && Module.skyloomPage.readyMs > 0", 60)
        await asyncio.sleep(2)
        ready = await page.evaluate("Module.skyloomPage.readyMs")
        print(f"the game's code ran {ready:.0f} ms after the page started")
        await shot("start")
        # Empty space, clear of the start screen's panels, in both layouts.
        cx, cy = width / 2, height * 0.8
        if touch:
            await page.swipe((cx - 200, cy), (cx + 200, cy))  # turns the start screen's orbit camera
            await asyncio.sleep(0.5)
            await shot("start-swiped")
            await page.pinch((cx, cy), 100, 400)
            await asyncio.sleep(0.5)
            await shot("start-pinched")
        else:
            await page.drag((cx - 200, cy), (cx + 200, cy - 60))
            await page.mouse("mouseWheel", cx, cy, buttons=0, delta_y=-300)
            await asyncio.sleep(0.5)
            await shot("start-dragged")
        for key in ("1",):
            await page.press(*KEYS[key])
        await asyncio.sleep(2)
        await shot("sol")
        await page.key(*KEYS["space"], True)
        await asyncio.sleep(2)
        await page.key(*KEYS["space"], False)
        await asyncio.sleep(0.5)
        await shot("satellites")
        if touch:
            await page.swipe((cx - 150, cy + 100), (cx + 150, cy - 50))
            await page.pinch((cx, cy), 300, 120)
        else:
            await page.drag((cx, cy), (cx + 250, cy + 60))
            await page.mouse("mouseWheel", cx, cy, buttons=0, delta_y=400)
        await asyncio.sleep(1)
        await shot("camera-moved")
        # The Next Body button of the landscape layout at 1280x720, pressed as a person would.
        button = (1113 * width / 1280, 201 * height / 720)
        if touch:
            await page.touch("touchStart", [button])
            await asyncio.sleep(0.1)
            await page.touch("touchEnd", [])
        else:
            await page.click(*button)
        await asyncio.sleep(1.5)
        await shot("next-body")
        await page.press(*KEYS["f12"])
        await asyncio.sleep(2)
        await shot("after-f12")
        # A phone held upright: the page follows the window's shape.
        await page.send("Emulation.setDeviceMetricsOverride",
                        {"width": height, "height": width, "deviceScaleFactor": 1, "mobile": touch})
        await asyncio.sleep(1.5)
        await shot("portrait")
        await page.send("Emulation.setDeviceMetricsOverride",
                        {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": touch})
        await page.press(*KEYS["escape"])
        await asyncio.sleep(1)
        await shot("pause-menu")
        await page.press(*KEYS["return"])
        await page.press(*KEYS["b"])
        await asyncio.sleep(1)
        await shot("back-to-start")
        await page.press(*KEYS["q"])
        await asyncio.sleep(1.5)
        await shot("quit")
        print("downloads:", sorted(os.listdir(os.path.join(out, "downloads"))))
        for kind, text in b.console:
            if kind in ("error", "exception", "warning") or text.startswith("dev:"):
                print(f"  console {kind}: {text[:160]}")
    server.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page_dir")
    parser.add_argument("out")
    parser.add_argument("--touch", action="store_true")
    parser.add_argument("--size", default="1280x720")
    a = parser.parse_args()
    w, h = (int(v) for v in a.size.split("x"))
    asyncio.run(play(os.path.abspath(a.page_dir), a.out, a.touch, w, h))


if __name__ == "__main__":
    main()
