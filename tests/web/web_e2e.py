"""The browser build end to end: builds the page with scripts/web.sh, serves it on loopback,
opens it in headless Chromium with a fresh profile, checks the main menu against the desktop
game's own picture of it, clicks Play, checks the first tutorial level, leaves with the back
gesture, comes back, and checks that the stored progress came back from the page's storage; then plays as a phone at pixel
densities 1, 2 and 3 upright (sideways a card asks to turn the phone), opens a second tab,
plays without the page's storage, hides the page during a timed level, plays a campaign board
of 12 free cells by touch with its par, best move and stars as the desktop build gives them, and
checks the loading bar on a slow connection, the installable page and its start offline. With the house adverts on,
"Free coins" pays for a video watched.
Exit 77 (a skip) with one line when Emscripten or Chromium is not installed."""
import base64
import functools
import http.server
import importlib
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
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


sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
serve = importlib.import_module("web-serve").serve  # the server of scripts/web.sh --serve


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


def to_page(cx, cy, width=TALL_W, height=TALL_H):
    """A point of the 1080 by 1920 canvas on a page of width by height CSS pixels (the desktop
    window's size unless told)."""
    scale = min(width / CANVAS_W, height / CANVAS_H)
    return width / 2 + cx * scale, height / 2 - cy * scale


# Phones held upright and sideways at the usual pixel densities, one after the other in the
# same page: each is the one before turned, with another density. (The emulated density alone
# changes without any event a page could hear; a real one comes with a resize.)
PHONES = [(390, 844, 1), (844, 390, 2), (390, 844, 3), (844, 390, 1), (390, 844, 2), (844, 390, 3)]
# The main menu's sound button, in canvas units: small, in a corner, and its icon shows its state.
SOUND_BUTTON = (-420, 870)
FULLSCREEN_BUTTON = (0, 745)


def muted(b):
    return "mute=1" in b.evaluate(PROBE).split()


def region(path, x, y, r):
    """The pixels of a square of half-side r device pixels around (x, y) of a PNG."""
    w, h, ch, rows = png_pixels(path)
    return [tuple(rows[j][i * ch:i * ch + 3]) for j in range(max(0, y - r), min(h, y + r))
            for i in range(max(0, x - r), min(w, x + r))]


# The daily gift calendar's close button, and a point of its sheet below the days where the
# main menu has nothing but its backdrop.
CALENDAR_CLOSE = (400, 460)
CALENDAR_SHEET = (-400, -480)


def brightness(b, work, name, point, w, h, dpr):
    shot = b.screenshot(os.path.join(work, name))
    x, y = to_page(*point, w, h)
    px = region(shot, int(x * dpr), int(y * dpr), 3 * dpr)
    return sum(sum(p) for p in px) / (3 * len(px)), shot


def close_calendar(b, work, w, h, dpr):
    """The calendar opens by itself on the reloaded page while its gift is due; a finger on its
    close button, where it is drawn, closes it."""
    deadline = time.monotonic() + 30
    while brightness(b, work, "calendar.png", CALENDAR_SHEET, w, h, dpr)[0] < 160:
        assert time.monotonic() < deadline, "the calendar did not open on the reloaded page (calendar.png)"
        time.sleep(0.2)
    time.sleep(1)  # it slides in with an overshoot
    b.tap(*to_page(*CALENDAR_CLOSE, w, h))
    deadline = time.monotonic() + 10
    while True:
        level, shot = brightness(b, work, "calendar-closed.png", CALENDAR_SHEET, w, h, dpr)
        if level < 80:
            break
        assert time.monotonic() < deadline, f"a tap on the calendar's close button did not close it ({shot})"
        time.sleep(0.2)


def click_canvas(b, point):
    """A click on a point of the canvas, wherever the page's size puts it."""
    w, h = b.evaluate("[innerWidth, innerHeight]")
    b.click(*to_page(*point, w, h))


def click_element(b, selector):
    box = b.evaluate(f"(r => [r.left + r.width / 2, r.top + r.height / 2])"
                     f"(document.querySelector('{selector}').getBoundingClientRect())")
    b.click(*box)


ELSEWHERE = ("(e => !!e && !e.hidden && e.textContent.includes('The game is open in another tab.'))"
             "(document.getElementById('elsewhere'))")
# A page where the Web Locks API is missing: the tabs ask each other instead.
NO_LOCKS = "delete Navigator.prototype.locks;"


def front(b, session):
    """Switches to a tab as a player would: it comes to the front (a tab behind draws nothing)."""
    b.use(session)
    b.page("Page.bringToFront")


def two_tabs(b, url, work):
    """A second tab says the game is open in another tab and does not start; what the first
    tab saves meanwhile is kept; "Play here" stops the first tab and carries on from its
    progress. Once with the Web Locks API and once in a tab without it."""
    player = b.session
    for before_load in (None, NO_LOCKS):
        what = "without Web Locks" if before_load else "with Web Locks"
        newcomer = b.open_tab(before_load)
        front(b, newcomer)
        b.page("Page.navigate", url=url)
        b.wait_for(f"the second tab to say where the game is ({what})", ELSEWHERE)
        assert not b.evaluate("Module.calledRun === true"), f"the second tab started the game too ({what})"
        # The first tab plays on, and what it stores now must not be lost.
        front(b, player)
        settle(b, f"the first tab's main menu ({what})")
        was = muted(b)
        click_canvas(b, SOUND_BUTTON)
        b.wait_for(f"the first tab to toggle the sound ({what})", f"{'!' if was else ''}"
                   f"/(^|\\n)mute=1/.test({PROBE})", timeout=10)
        stored = b.evaluate(PROBE)
        front(b, newcomer)
        click_element(b, "#play-here")
        b.wait_for(f"the second tab to start after Play here ({what})", FIRST_FRAME)
        assert b.evaluate(PROBE) == stored, f"the second tab did not carry on from the first's progress ({what})"
        b.wait_for(f"the second tab's main scene ({what})", "Module._tessaro_scene() === 1")
        # Its gift is still due: the calendar opens on this start too.
        close_calendar(b, work, *b.evaluate("[innerWidth, innerHeight, devicePixelRatio]"))
        assert not b.evaluate("document.getElementById('elsewhere').hidden === false"), "the second tab still says elsewhere"
        front(b, player)
        b.wait_for(f"the first tab to say the game moved ({what})", ELSEWHERE)
        redraws = b.evaluate("Module._tessaro_redraws()")
        click_canvas(b, SOUND_BUTTON)
        time.sleep(0.5)
        assert b.evaluate("Module._tessaro_redraws()") == redraws, f"the first tab plays on after the second took over ({what})"
        player = newcomer
    b.use(player)


# A point of the game's message box where the main menu has only its backdrop, and its OK.
MESSAGE_CARD = (-400, 200)
MESSAGE_OK = (0, -150)
# A browser that keeps no storage for the page: every IndexedDB open fails.
NO_STORAGE = "IDBFactory.prototype.open = function () { throw new DOMException('blocked', 'SecurityError'); };"


def console_lines(b):
    return [" ".join(str(a.get("value", "")) for a in m["params"]["args"])
            for m in b.events if m.get("method") == "Runtime.consoleAPICalled"]


def no_storage(chromium, url, work):
    """Without the page's storage the game still plays, and says that progress can't be saved."""
    b = Browser(chromium, 390, 844)
    try:
        b.page("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=2, mobile=True)
        b.page("Page.addScriptToEvaluateOnNewDocument", source=NO_STORAGE)
        b.page("Page.navigate", url=url)
        b.wait_for("the first frame without storage", FIRST_FRAME)
        b.wait_for("the main scene without storage", "Module._tessaro_scene() === 1")
        want = "Progress can't be saved in '/data/tessaro': this browser keeps no storage for the page"
        deadline = time.monotonic() + 20
        while not any(want in line for line in console_lines(b)):
            assert time.monotonic() < deadline, f"no word that progress can't be saved: {console_lines(b)[-5:]}"
            b.evaluate("1")  # the console's events arrive with an answer
            time.sleep(0.2)
        b.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        close_calendar(b, work, 390, 844, 2)
        settle(b, "the main menu without storage")
        # The game's message box stands over the menu's plain backdrop; its OK closes it.
        level, shot = brightness(b, work, "no-storage.png", MESSAGE_CARD, 390, 844, 2)
        assert level > 160, f"the player is not told that progress can't be saved ({shot})"
        b.tap(*to_page(*MESSAGE_OK, 390, 844))
        settle(b, "the message to close")
        level, shot = brightness(b, work, "no-storage-told.png", MESSAGE_CARD, 390, 844, 2)
        assert level < 80, f"OK did not close the message ({shot})"
    finally:
        b.close()


# A player past the tutorials whose next level is the first with a time limit (30 s), made by the
# desktop game's scripted runner in a data folder of its own; the page finds its store there on
# its first start (written once the page's storage is read, before the game starts).
TIMED_PLAYER = ["pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1", "pref M_Tutorial_Lvl_Key 3",
                "pref bulbtutorial_Key 1", "pref t_portal 1", "pref t_stone 1", "pref unlockedLevel 7"]
PAUSE_RESUME = (0, 110)


def stored_player(desktop, lines):
    with tempfile.TemporaryDirectory(prefix="tessaro-web-player-") as data:
        subprocess.run([desktop, "--headless", "--data-dir", data, "--seed", "5", "--script", "-"],
                       input="\n".join(lines) + "\nquit\n", text=True, check=True, stdout=subprocess.DEVNULL)
        # The desktop's store keeps a write-ahead log, which SQLite in a page cannot share: the
        # page reads a store in the plain journal mode.
        db = sqlite3.connect(os.path.join(data, "prefs.db"))
        db.execute("PRAGMA journal_mode=DELETE")
        db.close()
        with open(os.path.join(data, "prefs.db"), "rb") as f:
            store = f.read()
    return ("window.Module = { onRuntimeInitialized() {"
            " try { FS.mkdir('/data/tessaro'); } catch (e) {}"
            f" FS.writeFile('/data/tessaro/prefs.db', Uint8Array.from(atob('{base64.b64encode(store).decode()}'),"
            " c => c.charCodeAt(0))); } };")


def hidden_clock(chromium, url, desktop, work):
    """A level's clock does not run while the page is hidden (another tab in front), whatever the
    player's focus setting: the level waits on the pause screen, and Resume plays on; the card
    of a phone turned sideways pauses it the same way."""
    b = Browser(chromium, 390, 844)
    try:
        w, h, dpr = 390, 844, 3
        b.page("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=dpr, mobile=True)
        b.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        b.page("Page.addScriptToEvaluateOnNewDocument", source=stored_player(desktop, TIMED_PLAYER))
        b.page("Page.navigate", url=url)
        b.wait_for("the main scene of the stored player", FIRST_FRAME + " && Module._tessaro_scene() === 1")
        assert "pauseOnFocusLoss=1" not in b.evaluate(PROBE).split(), "the focus setting is on"
        close_calendar(b, work, w, h, dpr)
        settle(b, "the main menu of the stored player")
        deadline = time.monotonic() + 30
        while dump(b)["menu"] != "IN_GAME":
            assert time.monotonic() < deadline, "Play did not start the next level"
            b.tap(*to_page(0, 60, w, h))  # Play
            time.sleep(1)
        while not dump(b)["isReady"]:
            assert time.monotonic() < deadline, "the timed level was not shuffled"
            b.tap(*to_page(0, -520, w, h))  # Tap to shuffle
            time.sleep(1)
        d = dump(b)
        assert d["levelType"] == "TIME", f"level {d['lastLevel']} is {d['levelType']}, not timed"
        # The clock runs in view.
        before = d["levelTime"]
        time.sleep(1.5)
        running = dump(b)["levelTime"]
        assert before - running > 1, f"the level's clock does not run in view ({before} then {running})"
        # Another tab in front for longer than a frame's longest step.
        game = b.session
        other = b.open_tab()
        front(b, other)
        b.use(game)
        b.wait_for("the game's page to be hidden", "document.visibilityState === 'hidden'", timeout=5)
        time.sleep(4)
        front(b, game)
        b.wait_for("the game's page to be shown", "document.visibilityState === 'visible'", timeout=5)
        settle(b, "the page shown again")
        d = dump(b)
        assert d["menu"] == "PAUSE", f"the level did not wait on the pause screen, but on {d['menu']}"
        assert running - d["levelTime"] < 0.5, \
            f"the level's clock ran while the page was hidden: {running:.2f} s left, then {d['levelTime']:.2f} s"
        shot = b.screenshot(os.path.join(work, "hidden-paused.png"))
        time.sleep(1)
        assert abs(dump(b)["levelTime"] - d["levelTime"]) < 0.05, f"the clock runs on the pause screen ({shot})"
        b.tap(*to_page(*PAUSE_RESUME, w, h))
        b.wait_for("Resume to play on", "JSON.parse(UTF8ToString(Module._tessaro_dump())).menu === 'IN_GAME'", timeout=10)
        time.sleep(1.5)
        resumed = dump(b)["levelTime"]
        assert d["levelTime"] - resumed > 1, "the clock does not run again after Resume"
        # Turned sideways, the card asking to turn the phone covers the level: it waits paused too.
        b.page("Emulation.setDeviceMetricsOverride", width=h, height=w, deviceScaleFactor=dpr, mobile=True)
        b.wait_for("the card asking to turn the phone", ROTATE_SHOWN, timeout=5)
        b.wait_for("the level to pause under the card",
                   "JSON.parse(UTF8ToString(Module._tessaro_dump())).menu === 'PAUSE'", timeout=5)
        under = dump(b)["levelTime"]
        assert resumed - under < 0.5, f"the clock ran on to the card: {resumed:.2f} s, then {under:.2f} s"
        time.sleep(1.5)
        assert abs(dump(b)["levelTime"] - under) < 0.05, "the level's clock runs under the card"
    finally:
        b.close()


# A player past the tutorials whose next level is a campaign board of 12 free cells, with coins
# for the best move and today's gift taken; with the seed fixed the desktop's runner deals it the
# same board, and it is played on a phone, by touch.
PAR_SEED, PAR_LEVEL = 7, 14
SHUFFLE = (0, -520)
BULB = (0, -850)
# The level-complete card's three stars, in canvas units, when it stands still in the middle.
CARD_STARS = [(-180 + 56 * i, 68) for i in range(3)]


def player_at(level):
    """The lines of the desktop's runner that make that player, with today's calendar gift taken
    so that the calendar does not open on the start."""
    return [f"pref DailyGiftCollect_Time_Key {int(time.time()) - 1483228800}", "pref M_Tutorial_Key 1",
            "pref First_Time_Tutorial_Complete_Key 1", "pref M_Tutorial_Lvl_Key 3", "pref bulbtutorial_Key 1",
            "pref t_portal 1", "pref t_stone 1", f"pref unlockedLevel {level}", "pref myCoins 100"]


def desktop_board(desktop, level, seed):
    """The desktop's runner on a data folder made from `lines`, started as the page starts on it:
    Play, "Tap to shuffle", then its searches. The dealt board, the par, the best move the bulb's
    two taps mark, the coins before and after, and the shortest solution's taps."""
    with tempfile.TemporaryDirectory(prefix="tessaro-web-par-") as data:
        subprocess.run([desktop, "--headless", "--data-dir", data, "--seed", str(seed), "--script", "-"],
                       input="\n".join(player_at(level)) + "\nquit\n", text=True, check=True, stdout=subprocess.DEVNULL)
        script = ("frames 400\npress GameController.BtnPlay\nframes 300\npress InitializeLevel.Shuffle\nframes 900\n"
                  "dump\nsearch\ndump\npress InitializeLevel.HideTiles\npress InitializeLevel.ShowTiles\nsearch\ndump\n"
                  "solve\nquit\n")
        r = subprocess.run([desktop, "--headless", "--data-dir", data, "--seed", str(seed), "--script", "-"],
                           input=script, text=True, capture_output=True, check=True)
    dealt, searched, marked, solved = [json.loads(line) for line in r.stdout.splitlines() if line.startswith("{")]
    assert dealt["isReady"] and dealt["lastLevel"] == level, f"the desktop dealt no board of level {level}"
    assert isinstance(searched["par"], int), f"the desktop found no par: {searched['texts']}"
    assert isinstance(marked["bestMove"], str), f"the desktop marked no best move: {marked['texts']}"
    return dealt, searched["par"], marked["bestMove"], (searched["coins"], marked["coins"]), solved["taps"]


def layout(d):
    """Which tile stands where, from a dump."""
    return sorted((t["label"], round(t["pos"][0], 1), round(t["pos"][1], 1)) for t in d["tiles"])


def tile_on_page(d, label, w, h):
    """A tile's centre on a page of w by h CSS pixels, through the camera of the dump."""
    cam = d["camera"]
    tile = next(t for t in d["tiles"] if t["label"] == label)
    per_unit = h / (2 * cam["size"])
    return w / 2 + (tile["pos"][0] - cam["x"]) * per_unit, h / 2 - (tile["pos"][1] - cam["y"]) * per_unit


def stars_for(moves, par):
    """The campaign's stars for a solve in `moves` against its par."""
    return 3 if moves <= par else 2 if 2 * moves <= 3 * par else 1


def phone_at_level(chromium, url, desktop, level, seed):
    """A phone's page at density 3, by touch, of the player of player_at(level) with the seed
    fixed, once Play has started the level: the board waits for "Tap to shuffle"."""
    w, h, dpr = 390, 844, 3
    b = Browser(chromium, w, h)
    try:
        b.page("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=dpr, mobile=True)
        b.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        b.page("Page.addScriptToEvaluateOnNewDocument", source=stored_player(desktop, player_at(level)))
        b.page("Page.navigate", url=url.split("?")[0] + f"?seed={seed}&ads=off")
        b.wait_for("the main scene of the stored player", FIRST_FRAME + " && Module._tessaro_scene() === 1")
        settle(b, "the main menu of the stored player")
        deadline = time.monotonic() + 30
        while dump(b)["menu"] != "IN_GAME":
            assert time.monotonic() < deadline, f"Play did not start level {level}"
            b.tap(*to_page(0, 60, w, h))  # Play
            time.sleep(1)
        d = dump(b)
        assert d["lastLevel"] == level, f"Play started level {d['lastLevel']}, not {level}"
        return b
    except BaseException:
        b.close()
        raise


def par_on_phone(chromium, url, desktop, work):
    """On a phone at density 3 a campaign board of 12 free cells gets the desktop's par once
    its search has run on the page's frames; the bulb's two taps mark the desktop's proven best
    move for its price; solved by touch two slides over par, the card shows the stars the
    campaign gives for that. Returns the seconds from the hand-over to the par."""
    dealt, par, best, (coins, paid), taps = desktop_board(desktop, PAR_LEVEL, PAR_SEED)
    w, h, dpr = 390, 844, 3
    b = phone_at_level(chromium, url, desktop, PAR_LEVEL, PAR_SEED)
    try:
        deadline = time.monotonic() + 30
        while True:
            d = dump(b)
            if d["isReady"]:
                break
            assert time.monotonic() < deadline, "the level was not shuffled"
            if "touchOverlay" in d["shown"]:  # "Tap to shuffle" still waits for its tap
                b.tap(*to_page(*SHUFFLE, w, h))
            time.sleep(0.05)
        handed = time.monotonic()
        assert layout(d) == layout(dealt), f"the page dealt another board than the desktop:\n{layout(d)}\n{layout(dealt)}"
        b.wait_for("the par of the board", f"{PAR_TEXT}.startsWith('Par ')", timeout=60)
        to_par = time.monotonic() - handed
        shown = b.evaluate(PAR_TEXT)
        assert shown == f"Par {par}", f"the page shows {shown!r}, the desktop's par is {par}"
        assert dump(b)["par"] == par

        # The bulb, tapped twice where it is drawn, as quickly as a finger does: the first shows
        # the solved board, the second buys the best move, which lights its tile.
        before = b.screenshot(os.path.join(work, "par-board.png"))
        assert dump(b)["coins"] == coins, f"the page's player has {dump(b)['coins']} coins, the desktop's {coins}"
        b.tap(*to_page(*BULB, w, h))
        time.sleep(0.15)
        b.tap(*to_page(*BULB, w, h))
        b.wait_for("the best move's mark", "JSON.parse(UTF8ToString(Module._tessaro_dump())).bestMove !== null", timeout=20)
        d = dump(b)
        assert d["bestMove"] == best, f"the page marks tile {d['bestMove']}, the desktop's best move is {best}"
        assert d["coins"] == paid, f"the best move cost {coins - d['coins']} coins, on the desktop {coins - paid}"
        assert d["texts"].get("hintText") == "Best move" and "bestMoveMark" in d["shown"], \
            f"the mark is not shown as the best move: {d['texts'].get('hintText')!r}, {d['shown']}"
        time.sleep(0.5)
        marked = b.screenshot(os.path.join(work, "par-best-move.png"))
        x, y = tile_on_page(d, best, w, h)
        assert region(marked, int(x * dpr), int(y * dpr), 20 * dpr) != region(before, int(x * dpr), int(y * dpr), 20 * dpr), \
            f"nothing is drawn on tile {best} for the best move ({marked})"

        # Solved by touch along the desktop's shortest solution after a slide there and back.
        assert len(taps) == par, f"the desktop's solution has {len(taps)} slides for a par of {par}"
        for label in [taps[0], taps[0]] + taps:
            count = dump(b)["MoveCount"]
            b.tap(*tile_on_page(dump(b), label, w, h))
            b.wait_for(f"tile {label} to slide", f"(d => d.MoveCount === {count + 1} && !d.tiles.some(t => t.isMoving))"
                       "(JSON.parse(UTF8ToString(Module._tessaro_dump())))", timeout=5)
        b.wait_for("the level-complete card", "JSON.parse(UTF8ToString(Module._tessaro_dump())).menu === 'LEVEL_COMPLETE'",
                   timeout=20)
        settle(b, "the level-complete card")
        d = dump(b)
        card = b.screenshot(os.path.join(work, "par-complete.png"))
        assert d["MoveCount"] == par + 2, f"{d['MoveCount']} slides counted for {par + 2}"
        want = stars_for(par + 2, par)
        assert d["stars"][PAR_LEVEL - 1] == want, f"{d['stars'][PAR_LEVEL - 1]} stars for {par + 2} slides against par {par}"
        lit = 0
        for star in CARD_STARS:
            x, y = to_page(*star, w, h)
            px = region(card, int(x * dpr), int(y * dpr), 3 * dpr)
            r, g, bl = (sum(p[c] for p in px) / len(px) for c in range(3))
            lit += r > 200 and 140 < g < 220 and bl < 110  # the lit star's gold, not the dim one's grey
        assert lit == want, f"the card lights {lit} stars for {par + 2} slides against par {par}, not {want} ({card})"
        assert d["texts"].get("cardPar") == f"Par {par}", f"the card says {d['texts'].get('cardPar')!r}"
        return to_par
    finally:
        b.close()


MANIFEST = """fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())"""
LOADS = """(href => new Promise(ok => { const i = new Image(); i.onload = () => ok([i.naturalWidth, i.naturalHeight]);
             i.onerror = () => ok(null); i.src = new URL(href, location.href).href; }))"""


LOADING = ("(s => s && [!s.hidden && !document.getElementById('status-bar').hidden,"
           " document.getElementById('status-bar').value, document.getElementById('status-bar').max,"
           " document.getElementById('status-text').textContent,"
           " performance.getEntriesByName(new URL('tessaro.wasm', location.href).href).length > 0])"
           "(document.getElementById('status'))")


def loading_bar(b, url, work, out):
    """On a slow connection the first visit shows a bar with the download's size while the files
    come, counting the game's code and its data package alike: it is full only once both have
    come, and the bar goes once the game's first frame is on the canvas."""
    both = sum(os.path.getsize(os.path.join(out, f)) for f in ("tessaro.wasm", "tessaro.data"))
    b.page("Network.enable")
    # About a slow phone connection: the compressed files take a few seconds.
    b.page("Network.emulateNetworkConditions", offline=False, latency=40, downloadThroughput=400000, uploadThroughput=100000)
    b.page("Page.navigate", url=url)
    seen, shown, shot = [], [], None
    deadline = time.monotonic() + 60
    while not b.evaluate(FIRST_FRAME):
        assert time.monotonic() < deadline, f"the page did not start on a slow connection: {seen[-3:]}"
        state = b.evaluate(LOADING)
        if state and state[0]:
            shown.append(state)
            if 0 < state[1] < state[2]:
                seen.append(state)
                if shot is None:
                    shot = b.screenshot(os.path.join(work, "loading.png"))
        time.sleep(0.1)
    assert len(seen) >= 2, f"no loading bar with its progress was seen on a slow connection: {seen}"
    assert seen[-1][1] > seen[0][1], f"the loading bar did not move: {seen}"
    assert re.fullmatch(r"Loading… \d+\.\d of \d+\.\d MB", seen[0][3]), f"the bar's words are {seen[0][3]!r} ({shot})"
    # The whole is both files, in words and on the bar, from its first showing.
    assert all(s[2] == both for s in shown), f"the bar's whole is not the code and the data, {both} bytes: {shown[:3]}"
    assert seen[0][3].endswith(f" of {both / 1e6:.1f} MB"), f"the bar's words are {seen[0][3]!r}, of {both} bytes"
    full = [s for s in shown if s[1] >= s[2] and not s[4]]
    assert not full, f"the bar was full while the game's code was still coming: {full[:3]}"
    coming = [s for s in shown if not s[4]]
    assert coming and coming[-1][1] < both, f"the bar was never seen while the code came: {shown[:3]}"
    b.wait_for("the loading bar to go", "document.getElementById('status') === null", timeout=5)
    b.page("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)


def installable(chromium, url, work, out):
    """The page names an installable app with its icons and a favicon; after the first visit
    its service worker has kept the files, and the page starts with the network gone."""
    b = Browser(chromium, 390, 844)
    try:
        loading_bar(b, url, work, out)
        m = b.evaluate(MANIFEST)
        for field, want in (("name", "Tessaro"), ("display", "fullscreen"), ("orientation", "portrait")):
            assert m.get(field) == want, f"the manifest's {field} is {m.get(field)!r}, not {want!r}"
        assert m.get("theme_color", "").startswith("#"), f"the manifest has no theme colour: {m}"
        sizes = sorted({i["sizes"] for i in m["icons"]})
        assert {"192x192", "512x512"} <= set(sizes), f"the manifest's icons are {sizes}"
        for icon in m["icons"]:
            got = b.evaluate(f"{LOADS}('{icon['src']}')")
            assert got and f"{got[0]}x{got[1]}" == icon["sizes"], f"{icon['src']} is {got}, not {icon['sizes']}"
        favicon = b.evaluate(f"{LOADS}(document.querySelector('link[rel=icon]').href)")
        assert favicon, "the page's favicon does not load"
        b.wait_for("the service worker to take the page", "navigator.serviceWorker.controller !== null")
        b.page("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
        b.evaluate("window.__before_reload = true")
        b.page("Page.reload")
        b.wait_for("the first frame offline", "!window.__before_reload && " + FIRST_FRAME)
        b.wait_for("the main scene offline", "Module._tessaro_scene() === 1")
    finally:
        b.close()


ROTATE_SHOWN = "(e => !!e && !e.hidden && e.getBoundingClientRect().width > 0)(document.getElementById('rotate'))"


def sideways(b, work, w, h, dpr):
    """A phone held sideways shows the card asking to turn it, over the whole page, with its
    words; a finger on it reaches nothing of the game below."""
    what = f"{w}x{h} at density {dpr}"
    b.wait_for(f"the card asking to turn the phone at {what}", ROTATE_SHOWN, timeout=5)
    text = b.evaluate("document.getElementById('rotate').textContent")
    assert "Turn your phone upright to play" in text, f"the card says {text!r}"
    box = b.evaluate("(r => [r.left, r.top, r.width, r.height])(document.getElementById('rotate').getBoundingClientRect())")
    assert box == [0, 0, w, h], f"the card covers {box} of a page of {w}x{h}"
    shot = b.screenshot(os.path.join(work, f"phone-{w}x{h}@{dpr}-turn.png"))
    pw, ph, _, _ = png_pixels(shot)
    assert (pw, ph) == (w * dpr, h * dpr), f"a screenshot of {pw}x{ph} at {what}"
    # The phone icon and the words stand out of the card's plain colour, in its middle.
    middle = region(shot, pw // 2, ph // 2, int(60 * dpr))
    assert len(set(middle)) > 8, f"the card shows nothing in its middle at {what} ({shot})"
    stored = b.evaluate(PROBE)
    b.tap(*to_page(*SOUND_BUTTON, w, h))
    time.sleep(0.5)
    assert b.evaluate(PROBE) == stored, f"a tap on the card reached the game at {what}"


def phones(b, work):
    """At every density upright the picture fills the page at device resolution, and a finger on
    the sound button, where it is drawn, toggles the sound and its icon; held sideways, a card
    asks to turn the phone."""
    b.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    for w, h, dpr in PHONES:
        what = f"{w}x{h} at density {dpr}"
        b.page("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=dpr, mobile=True)
        b.wait_for(f"the canvas to follow the page at {what}",
                   f"Module.canvas.width === {w * dpr} && Module.canvas.height === {h * dpr}")
        fills(b)
        if w > h:
            sideways(b, work, w, h, dpr)
            continue
        b.wait_for(f"the card asking to turn the phone to go at {what}", f"!{ROTATE_SHOWN}", timeout=5)
        if (w, h, dpr) == PHONES[0]:
            close_calendar(b, work, w, h, dpr)
        settle(b, f"the main menu at {what}")
        x, y = to_page(*SOUND_BUTTON, w, h)
        before = b.screenshot(os.path.join(work, f"phone-{w}x{h}@{dpr}.png"))
        pw, ph, _, _ = png_pixels(before)
        assert (pw, ph) == (w * dpr, h * dpr), f"a screenshot of {pw}x{ph} at {what}"
        # A plain backdrop would be one colour; the button's icon stands out of it.
        icon = region(before, int(x * dpr), int(y * dpr), int(12 * dpr * min(w, h) / 390))
        assert len(set(icon)) > 4, f"no sound button is drawn where the layout puts it at {what} ({before})"
        was = muted(b)
        b.tap(x, y)
        b.wait_for(f"the tap on the sound button to toggle the sound at {what}", f"{'!' if was else ''}"
                   f"/(^|\\n)mute=1/.test({PROBE})", timeout=10)
        settle(b, f"the toggled sound button at {what}")
        after = b.screenshot(os.path.join(work, f"phone-{w}x{h}@{dpr}-toggled.png"))
        assert region(after, int(x * dpr), int(y * dpr), 8 * dpr) != region(before, int(x * dpr), int(y * dpr), 8 * dpr), \
            f"the sound button's icon did not change where it is drawn at {what} ({after})"
    # The main menu's fullscreen button takes the page fullscreen and back; the canvas keeps
    # the device's resolution (upright: the last phone of the list is sideways).
    w, h = 390, 844
    b.page("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=3, mobile=True)
    b.wait_for("the canvas to follow the upright page", f"Module.canvas.width === {w * 3} && !{ROTATE_SHOWN}")
    settle(b, "the upright main menu")
    for entered in (True, False):
        b.tap(*to_page(*FULLSCREEN_BUTTON, w, h))
        b.wait_for(f"the fullscreen button to {'enter' if entered else 'leave'} fullscreen",
                   f"!!document.fullscreenElement === {'true' if entered else 'false'}", timeout=10)
        settle(b, "the main menu after the fullscreen button")
        fills(b)
    b.page("Emulation.setTouchEmulationEnabled", enabled=False)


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

    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="tessaro-web-e2e-")
    server = serve(out)
    page_url = f"http://127.0.0.1:{server.server_address[1]}/tessaro.html"
    # No advert cards over the pictures, as the desktop's tests run.
    url = page_url + "?ads=off"
    browser = Browser(chromium, WIDE_W, WIDE_H)
    try:
        b = browser
        b.page("Page.navigate", url=url)
        b.wait_for("the first frame", FIRST_FRAME)
        # In a landscape page the canvas fills the page and the portrait picture stands in the
        # middle, between two plain bars.
        fills(b)
        # The big files came compressed, and the page read them whole.
        for f in ("tessaro.wasm", "tessaro.data"):
            sizes = b.evaluate(f"(e => e && [e.encodedBodySize, e.decodedBodySize])"
                               f"(performance.getEntriesByName(new URL('{f}', location.href).href)[0])")
            raw = os.path.getsize(os.path.join(out, f))
            assert sizes and sizes[1] == raw and sizes[0] < raw * 0.8, f"{f} was not sent compressed: {sizes} of {raw}"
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
        here = b.evaluate("location.href")
        entries = b.evaluate("history.length")
        b.evaluate("history.back()")
        settle(b, "the main menu again")
        again = b.screenshot(os.path.join(work, "menu-again.png"))
        compare(again, blocks(menu), "the main menu after the back gesture")
        assert b.evaluate("location.href") == here, "the back gesture left the page"
        assert b.evaluate("history.length") == entries, "the back gesture made the history grow"

        b.wait_for("the progress to reach the page's storage", "Module.tessaroFlushed()")
        before = b.evaluate(PROBE)
        assert before.strip(), "nothing was stored after Play"

        # At the main menu the back gesture leaves the page; coming back to it loads it afresh.
        b.evaluate("history.back()")
        b.wait_for("the back gesture at the main menu to leave the page", f"location.href !== '{here}'")
        b.page("Page.navigate", url=url)
        b.wait_for("the first frame after coming back", f"location.href === '{here}' && " + FIRST_FRAME)
        after = b.evaluate(PROBE)
        assert after == before, f"the stored progress did not come back:\n{before}\nbefore the reload, and\n{after}\nafter"

        free_coins(b, page_url + "?seed=3")
        b.evaluate("window.__before_reload = true")
        b.page("Page.navigate", url=url)
        b.wait_for("the first frame after the adverts' page", "!window.__before_reload && " + FIRST_FRAME)
        b.wait_for("the main scene after the reload", "Module._tessaro_scene() === 1")
        phones(b, work)
        two_tabs(b, url, work)
    finally:
        browser.close()
    try:
        no_storage(chromium, url, work)
        hidden_clock(chromium, url, desktop, work)
        par_started = time.monotonic()
        to_par = par_on_phone(chromium, url, desktop, work)
        par_took = time.monotonic() - par_started
        installable(chromium, url, work, out)
    finally:
        server.shutdown()
    print(f"web_e2e: passed in {time.monotonic() - started:.0f} s, the board with its par and stars in "
          f"{par_took:.0f} s, its par {to_par:.2f} s after the hand-over (screenshots in {work})")
    return 0


# Every stored key and value, read through the game's own store.
PROBE = "UTF8ToString(Module._tessaro_stored())"
# The playing screen's par line, as the game wrote it.
PAR_TEXT = "UTF8ToString(Module.ccall('tessaro_text', 'number', ['string'], ['parText']))"


def dump(b):
    """The game's state as the desktop's scripted runner dumps it."""
    return json.loads(b.evaluate("UTF8ToString(Module._tessaro_dump())"))


def free_coins(b, url):
    """On a page with the house adverts, "Free coins" then "Watch" on the main menu shows a
    rewarded video and pays 300 coins, clicked as a person would: the calendar closed first, a
    tip card closed once it may be, and "Watch" again while no video has loaded yet."""
    b.evaluate("window.__before_reload = true")
    b.page("Page.navigate", url=url)
    b.wait_for("the page with the house adverts", "!window.__before_reload && " + FIRST_FRAME)
    b.wait_for("the main scene", "Module._tessaro_scene() === 1")
    start = dump(b)["coins"]
    deadline = time.time() + 90
    watched = False
    while True:
        d = dump(b)
        if d["coins"] >= start + 300:
            break
        assert time.time() < deadline, f"free coins never paid: {d['coins']} coins, {d['ads']}, shown {d['shown']}"
        card = d["ads"]["card"]
        if card and card["shown"]:
            watched = watched or card["kind"] == "rewarded"
            if card["kind"] == "interstitial" and card["seconds"] > 2.5:
                b.click(*to_page(0, -340))  # the tip card's close button
        elif "dailyGifts" in d["shown"] or "dailyRewardDialog" in d["shown"]:
            press_escape(b)
        elif "watchAnAdPopup" in d["shown"]:
            b.click(*to_page(0, -130))  # Watch
        elif d["menu"] == "MAIN":
            b.click(*to_page(0, -770))  # Free coins
        time.sleep(1)
    assert watched, "coins were paid without a video shown"


if __name__ == "__main__":
    sys.exit(main())
