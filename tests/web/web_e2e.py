"""The browser build end to end: builds the page with scripts/web.sh, serves it on loopback,
opens it in headless Chromium with a fresh profile, checks the main menu against the desktop
game's own picture of it, clicks Play, checks the first tutorial level, reloads, and checks
that the stored progress came back from the page's storage.
Exit 77 (a skip) with one line when Emscripten or Chromium is not installed."""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from cdp import Browser, find_chromium  # noqa: E402
from pngread import png_pixels  # noqa: E402

SKIP = 77
CANVAS_W, CANVAS_H = 1080.0, 1920.0
# A landscape page, where the letterbox shows as bars left and right of the portrait picture,
# and then the desktop window's own size, where the picture is the desktop's.
WIDE_W, WIDE_H = 1000, 700
TALL_W, TALL_H = 540, 960
FIRST_FRAME = "typeof Module !== 'undefined' && Module.calledRun === true && Module._tessaro_redraws() > 0"
# What a block of the browser's picture may differ from the desktop's, in mean channel value.
MAX_BLOCK_DIFF = 40


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def blocks(path, nx=9, ny=16):
    """The mean colour of an nx by ny grid of blocks over a PNG."""
    w, h, ch, rows = png_pixels(path)
    x0, y0, x1, y1 = 0, 0, w, h
    out = []
    for by in range(ny):
        for bx in range(nx):
            xs = range(int(x0 + (x1 - x0) * bx / nx), int(x0 + (x1 - x0) * (bx + 1) / nx), 3)
            ys = range(int(y0 + (y1 - y0) * by / ny), int(y0 + (y1 - y0) * (by + 1) / ny), 3)
            acc, n = [0, 0, 0], 0
            for y in ys:
                row = rows[y]
                for x in xs:
                    for c in range(3):
                        acc[c] += row[x * ch + c]
                    n += 1
            out.append(tuple(a / max(1, n) for a in acc))
    return out


def block_diff(a, b):
    return max(max(abs(p - q) for p, q in zip(u, v)) for u, v in zip(a, b))


def desktop_picture(binary, script, path):
    """The desktop game's headless screenshot after `script`, in a fresh data folder."""
    with tempfile.TemporaryDirectory(prefix="tessaro-web-desk-") as data:
        subprocess.run([binary, "--headless", "--data-dir", data, "--seed", "5", "--script", "-"],
                       input=script + f"screenshot {path}\nquit\n", text=True, check=True,
                       stdout=subprocess.DEVNULL)
    return blocks(path)


def compare(path, want, what):
    d = block_diff(blocks(path), want)
    assert d <= MAX_BLOCK_DIFF, f"{what} differs from the desktop's picture by {d:.0f} in a block ({path})"


def fills(b):
    """The canvas takes the whole page, in device pixels."""
    size = b.evaluate("[Module.canvas.width, Module.canvas.height, innerWidth * devicePixelRatio,"
                      " innerHeight * devicePixelRatio]")
    assert abs(size[0] - size[2]) <= 1 and abs(size[1] - size[3]) <= 1, f"canvas {size[:2]} in a page of {size[2:]}"


def settle(b, what):
    """Waits until, for about a second, nothing has been redrawn but the timed gift's countdown,
    which ticks once a second on the main menu."""
    b.evaluate("window.__settle = []")
    b.wait_for(f"{what} to hold still", "(window.__settle.push(Module._tessaro_redraws()), "
               "window.__settle.length > 20 && window.__settle[window.__settle.length - 1] - "
               "window.__settle[window.__settle.length - 20] <= 2)", timeout=40)


def press_escape(b):
    for kind in ("keyDown", "keyUp"):
        b.page("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape", windowsVirtualKeyCode=27)


# A first start opens the daily gift calendar over the main menu; the back key closes it. The
# desktop pictures are taken the same way.
DESKTOP_MENU = "frames 300\nkey back\nframes 60\n"


def to_page(cx, cy):
    """A point of the 1080 by 1920 canvas on the page at the desktop window's size."""
    scale = min(TALL_W / CANVAS_W, TALL_H / CANVAS_H)
    return TALL_W / 2 + cx * scale, TALL_H / 2 - cy * scale


def main():
    source, desktop = sys.argv[1], sys.argv[2]
    chromium = find_chromium()
    if not shutil.which("emcc") or not chromium:
        print("web_e2e: skipped: Emscripten or Chromium is not installed "
              "(bash scripts/install-deps.sh --web installs both)")
        return SKIP
    r = subprocess.run(["bash", os.path.join(source, "scripts", "web.sh")], capture_output=True, text=True)
    if r.returncode != 0:
        print(r.stdout[-4000:], r.stderr[-4000:], sep="\n", file=sys.stderr)
        print(f"web_e2e: scripts/web.sh failed (exit {r.returncode})", file=sys.stderr)
        return 1
    out = os.path.join(source, "build-web")
    for f in ("tessaro.html", "tessaro.js", "tessaro.wasm", "tessaro.data"):
        assert os.path.isfile(os.path.join(out, f)), f"web.sh did not make {f}"

    work = tempfile.mkdtemp(prefix="tessaro-web-e2e-")
    server = serve(out)
    url = f"http://127.0.0.1:{server.server_address[1]}/tessaro.html"
    browser = Browser(chromium, WIDE_W, WIDE_H)
    try:
        b = browser
        b.page("Page.navigate", url=url)
        b.wait_for("the first frame", FIRST_FRAME)
        # In a landscape page the canvas fills the page and the portrait picture stands in the
        # middle, between two plain bars.
        fills(b)
        b.wait_for("the main scene", "Module._tessaro_scene() === 1")
        time.sleep(1)
        press_escape(b)
        settle(b, "the main menu")
        wide = b.screenshot(os.path.join(work, "menu-landscape.png"))
        w, h, ch, rows = png_pixels(wide)
        edge = {tuple(rows[y][x * ch:x * ch + 3]) for y in range(0, h, 7) for x in list(range(0, 40, 5)) + list(range(w - 40, w, 5))}
        assert len(edge) == 1, f"the letterbox bars are not one plain colour: {sorted(edge)[:4]} ({wide})"
        middle = {tuple(rows[y][x * ch:x * ch + 3]) for y in range(0, h, 3) for x in range(w // 2 - 60, w // 2 + 60, 3)}
        assert len(middle) > 20, f"nothing is drawn in the middle of the page ({wide})"

        # At the desktop window's size the picture is the desktop game's own.
        b.page("Emulation.setDeviceMetricsOverride", width=TALL_W, height=TALL_H, deviceScaleFactor=1, mobile=False)
        b.wait_for("the canvas to follow the page", f"Module.canvas.width === {TALL_W} && Module.canvas.height === {TALL_H}")
        fills(b)
        settle(b, "the main menu at the new size")
        menu = b.screenshot(os.path.join(work, "menu.png"))
        want = desktop_picture(desktop, DESKTOP_MENU, os.path.join(work, "menu-desktop.png"))
        compare(menu, want, "the main menu")

        # The menu's buttons take clicks only once it has come in: Play is clicked again until
        # it has started the tutorial, as a person would.
        for attempt in range(10):
            b.click(*to_page(0, 60))  # Play, with the mouse
            try:
                b.wait_for("Play to start the tutorial", "/M_Tutorial_Lvl_Key=/.test(" + PROBE + ")", timeout=1.5)
                break
            except AssertionError:
                if attempt == 9:
                    raise
        settle(b, "the first tutorial level")
        level = b.screenshot(os.path.join(work, "tutorial.png"))
        assert block_diff(blocks(level), blocks(menu)) > MAX_BLOCK_DIFF, f"Play left the menu on screen ({level})"
        want = desktop_picture(desktop, DESKTOP_MENU + "press GameController.BtnPlay\nframes 600\n",
                               os.path.join(work, "tutorial-desktop.png"))
        compare(level, want, "the first tutorial level")
        # The button's sound went out through Web Audio (the test's browser needs no gesture).
        assert b.evaluate("Module.tessaroAudioReady() && Module.tessaroClipsPlayed > 0"), "no sound was played"

        # A finger on "Tap to shuffle" shuffles the board.
        b.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        drawn = b.evaluate("Module._tessaro_redraws()")
        b.tap(*to_page(0, -520))
        # The tutorial's pointing hand moves on and on: a second of the shuffle is enough.
        b.wait_for("the shuffle to be drawn", f"Module._tessaro_redraws() > {drawn} + 30")
        # The board's search runs on the page's main loop, a slice a frame: its par shows all the
        # same (one slide solves the first tutorial board).
        b.wait_for("the par of the shuffled board", PAR_TEXT + " === 'Par 1'", timeout=20)
        shuffled = b.screenshot(os.path.join(work, "shuffled.png"))
        assert block_diff(blocks(shuffled), blocks(level)) > MAX_BLOCK_DIFF, f"the tap did not shuffle ({shuffled})"
        b.page("Emulation.setTouchEmulationEnabled", enabled=False)

        # Escape steps back out of the level, and the browser's back gesture steps back again,
        # to the main menu, without leaving the page.
        press_escape(b)
        settle(b, "the level list")
        listed = b.screenshot(os.path.join(work, "levels.png"))
        assert block_diff(blocks(listed), blocks(shuffled)) > MAX_BLOCK_DIFF, f"Escape did not step back ({listed})"
        page_url = b.evaluate("location.href")
        b.evaluate("history.back()")
        settle(b, "the main menu again")
        again = b.screenshot(os.path.join(work, "menu-again.png"))
        compare(again, blocks(menu), "the main menu after the back gesture")
        assert b.evaluate("location.href") == page_url, "the back gesture left the page"

        b.wait_for("the progress to reach the page's storage", "Module.tessaroFlushed()")
        before = b.evaluate(PROBE)
        assert before.strip(), "nothing was stored after Play"

        # A mark on the old page tells it apart from the new one while the reload is under way.
        b.evaluate("window.__before_reload = true")
        b.page("Page.reload")
        b.wait_for("the first frame after the reload", "!window.__before_reload && " + FIRST_FRAME)
        after = b.evaluate(PROBE)
        assert after == before, f"the stored progress did not come back:\n{before}\nbefore the reload, and\n{after}\nafter"
    finally:
        browser.close()
        server.shutdown()
    print(f"web_e2e: passed (screenshots in {work})")
    return 0


# Every stored key and value, read through the game's own store.
PROBE = "UTF8ToString(Module._tessaro_stored())"
# The playing screen's par line, as the game wrote it.
PAR_TEXT = "UTF8ToString(Module.ccall('tessaro_text', 'number', ['string'], ['parText']))"


if __name__ == "__main__":
    sys.exit(main())
