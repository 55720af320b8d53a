"""The browser build's benchmark: time from the page's start to its first frame on the canvas
(median of several fresh loads in headless Chromium), the download's size, raw and compressed
(the build's .gz copies, as scripts/web.sh --serve sends them), the page's CPU time while the
main menu idles with no dialog open on a phone (390 by 844 at density 3, by touch): once with the
timed gift ready and once with its countdown ticking, and the frames of a phone player's tile
slides on the daily board (their intervals at the display's rate and the work of each), and the
time from a campaign board's hand-over to its "Par N" on the phone's page for boards of 12 to 16
free cells (the search running a slice a frame on the page's main loop), with the frames
meanwhile; each par is checked against the desktop build's for the same level and seed.
  python3 bench/web_bench.py [build-web] [loads] [desktop binary, build/tessaro]
  (after bash scripts/web.sh and a desktop build)"""
import gzip
import json
import math
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from cdp import Browser, find_chromium  # noqa: E402
from web_e2e import FIRST_FRAME, PAR_TEXT, SHUFFLE, desktop_board, phone_at_level, press_escape, serve, to_page  # noqa: E402

FILES = ("tessaro.html", "tessaro.js", "tessaro.wasm", "tessaro.data")
IDLE_S = 10.0
PHONE_W, PHONE_H, PHONE_DPR = 390, 844, 3
GIFT_BUTTON = (330, -770)
DAILY_BUTTON = (-110, 865)
SHUFFLE = (0, -520)
BULB = (0, -850)
SLIDE_FRAMES = 1000

# Each frame's start and end in the page's time, and whether it redrew, from the main loop's own
# hooks (the page's hook after each frame is kept).
RECORD_FRAMES = """(() => {
  window.__frames = [];
  const post = Module.postMainLoop;
  let start = 0, drawn = 0;
  Module.preMainLoop = () => { start = performance.now(); drawn = Module._tessaro_redraws(); };
  Module.postMainLoop = () => {
    if (window.__sliding) window.__frames.push([start, performance.now(), Module._tessaro_redraws() !== drawn]);
    else window.__frames.push(null);
    if (post) post();
  };
})()"""


# Campaign boards of 12 to 16 free cells (tiles and the empty cell), each as level and seed:
# 12, 13, 13, 14, 14, 16 and 16 free cells.
PAR_BOARDS = [(14, 7), (15, 5), (15, 3), (21, 5), (54, 5), (57, 5), (59, 5)]
# From the level's start on, each frame's start and end in the page's time until the par is
# shown, the hand-over (the dump's isReady, asked after each frame's work until then) and the
# par's frame. The dump's own time falls outside a frame's work, not outside its interval.
RECORD_PAR = """(() => {
  const rec = window.__par = { frames: [], handed: null, at: null, text: null };
  const post = Module.postMainLoop;
  let start = 0;
  Module.preMainLoop = () => { start = performance.now(); };
  Module.postMainLoop = () => {
    const end = performance.now();
    if (rec.at === null) {
      rec.frames.push([start, end, rec.handed !== null]);
      if (rec.handed === null && /"isReady":true/.test(UTF8ToString(Module._tessaro_dump()))) rec.handed = end;
      if (rec.handed !== null) {
        const text = %s;
        if (text) { rec.at = end; rec.text = text; }
      }
    }
    if (post) post();
  };
})()""" % PAR_TEXT


SLIDING_COUNT = "window.__frames.filter((f, i) => i > 0 && f && f[2] && window.__frames[i - 1] && window.__frames[i - 1][2]).length"


# The layers of the main menu itself, which the dialog stack lists beside its dialogs.
MENU_LAYERS = {"mainMenu", "continueButton"}


# The playing screen's own layers, which it lists the same way.
PLAYING_LAYERS = {"gameHud", "touchOverlay", "undoButton", "bulbTutorialLine", "portalWidget", "hintObject", "idleHand"}


def dialogs(d):
    return [name for name in d["shown"] if name not in MENU_LAYERS | PLAYING_LAYERS]


def dump(b):
    return json.loads(b.evaluate("UTF8ToString(Module._tessaro_dump())"))


def phone(b):
    b.page("Emulation.setDeviceMetricsOverride", width=PHONE_W, height=PHONE_H, deviceScaleFactor=PHONE_DPR, mobile=True)
    b.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)


def tap_canvas(b, point):
    b.tap(*to_page(*point, PHONE_W, PHONE_H))


def main_menu_without_dialogs(b):
    """Closes what opens by itself on a first start (the calendar, a tip card) with the back key,
    as a player's back gesture would, until the main menu shows alone."""
    deadline = time.monotonic() + 30
    while True:
        d = dump(b)
        if d["menu"] == "MAIN" and not dialogs(d) and not (d["ads"]["card"] or {}).get("shown"):
            return d
        assert time.monotonic() < deadline, f"the main menu did not come free of dialogs: {d['shown']}"
        if dialogs(d):
            press_escape(b)
        time.sleep(0.5)


def idle_cpu(b):
    """The share of one core the page's main thread takes over IDLE_S, and the redraws meanwhile."""
    b.page("Performance.enable")
    r0 = b.evaluate("Module._tessaro_redraws()")
    t0 = {m["name"]: m["value"] for m in b.page("Performance.getMetrics")["metrics"]}
    time.sleep(IDLE_S)
    t1 = {m["name"]: m["value"] for m in b.page("Performance.getMetrics")["metrics"]}
    return (t1["TaskDuration"] - t0["TaskDuration"]) / IDLE_S * 100, b.evaluate("Module._tessaro_redraws()") - r0


def open_main_menu(b, url):
    """The page at a phone's size, loaded and settled on its main menu with no dialog open."""
    phone(b)
    b.page("Page.navigate", url=url)
    b.wait_for("the main scene", FIRST_FRAME + " && Module._tessaro_scene() === 1")
    time.sleep(2)
    return main_menu_without_dialogs(b)


def idle_menus(chromium, url):
    """The idle main menu with the gift ready, then with its countdown ticking."""
    b = Browser(chromium, PHONE_W, PHONE_H)
    try:
        open_main_menu(b, url)
        time.sleep(2)
        ready, ready_redraws = idle_cpu(b)
        d = main_menu_without_dialogs(b)
        assert d["gifts"]["isActivated"], "the timed gift was not ready on a first start"
        # The timed gift, collected: its button counts down whole seconds from then on.
        deadline = time.monotonic() + 20
        while dump(b)["gifts"]["isActivated"]:
            assert time.monotonic() < deadline, "a tap on the free gift did not collect it"
            tap_canvas(b, GIFT_BUTTON)
            time.sleep(1.5)
        main_menu_without_dialogs(b)
        time.sleep(2)
        left = dump(b)["gifts"]["remainingTime"]
        ticking, ticking_redraws = idle_cpu(b)
        counted = left - dump(b)["gifts"]["remainingTime"]
        assert counted >= IDLE_S - 1.5, f"the countdown did not run while measured ({counted:.1f} s)"
        # A countdown of whole seconds: about one redraw a second, and nothing else.
        assert IDLE_S - 2 <= ticking_redraws <= IDLE_S + 2, f"{ticking_redraws} redraws in {IDLE_S} s of countdown"
        main_menu_without_dialogs(b)
        return ready, ready_redraws, ticking, ticking_redraws
    finally:
        b.close()


def tile_on_page(d, tile):
    """A tile's centre in the page's CSS pixels, through the camera of the dump."""
    cam = d["camera"]
    per_unit = PHONE_H / (2 * cam["size"])
    x, y = tile["pos"][0], tile["pos"][1]
    return PHONE_W / 2 + (x - cam["x"]) * per_unit, PHONE_H / 2 - (y - cam["y"]) * per_unit


def slides(chromium, url):
    """A phone player's slides on the daily board: taps on tiles next to the empty cell, one
    after another once the last has landed, until SLIDE_FRAMES frames of sliding were drawn."""
    b = Browser(chromium, PHONE_W, PHONE_H)
    try:
        open_main_menu(b, url)
        deadline = time.monotonic() + 30
        while dump(b)["menu"] != "IN_GAME":
            assert time.monotonic() < deadline, "the daily board's button did not start it"
            tap_canvas(b, DAILY_BUTTON)
            time.sleep(1.5)
        deadline = time.monotonic() + 30
        while not dump(b)["isReady"]:
            assert time.monotonic() < deadline, "the daily board was not shuffled"
            if dialogs(dump(b)):
                press_escape(b)
            else:
                tap_canvas(b, SHUFFLE)
            time.sleep(1.5)
        # A first board asks for the bulb first, and holds the tiles until it was tapped; a second
        # tap puts away the picture of the solved board it shows.
        if "bulbTutorialLine" in dump(b)["shown"]:
            for _ in range(2):
                tap_canvas(b, BULB)
                time.sleep(2)
        # The shuffle's own animation is over once every tile stands still.
        b.wait_for("the shuffle to land", "!JSON.parse(UTF8ToString(Module._tessaro_dump())).tiles.some(t => t.isMoving)")
        b.evaluate(RECORD_FRAMES)
        moved = tries = 0
        deadline = time.monotonic() + 300
        while b.evaluate(SLIDING_COUNT) < SLIDE_FRAMES:
            assert time.monotonic() < deadline, f"{moved} slides in 5 minutes"
            d = dump(b)
            assert d["menu"] == "IN_GAME", f"the board left play ({d['menu']}, {d['shown']})"
            empty = d["hiddenField"]
            near = sorted(d["tiles"], key=lambda t: math.dist(t["pos"][:2], empty[:2]))
            count = d["MoveCount"]
            tile = near[tries % 3]
            # The frames from the tap until the tile is seen landed are the slide's.
            b.evaluate("window.__sliding = true; window.__tapped = window.__frames.length")
            b.tap(*tile_on_page(d, tile))
            tries += 1
            try:
                b.wait_for("the slide", f"(d => d.MoveCount !== {count} && !d.tiles.some(t => t.isMoving) && "
                           "!(window.__sliding = false))(JSON.parse(UTF8ToString(Module._tessaro_dump())))", timeout=3)
            except AssertionError:
                b.evaluate("window.__sliding = false; window.__frames.length = window.__tapped; window.__frames.push(null)")
                continue  # that tile was not next to the empty cell: the next nearest, then
            after = dump(b)
            was = next(t for t in after["tiles"] if t["label"] == tile["label"])
            assert math.dist(was["pos"][:2], tile["pos"][:2]) > 0.1, f"tile {tile['label']} counted a move but stayed"
            moved += 1
            tries = 0
        frames = b.evaluate("window.__frames")
        assert moved >= 10, f"only {moved} tiles slid"
        return moved, frames
    finally:
        b.close()


def time_to_par(chromium, url, desktop, level, seed):
    """A phone player's board: Play, "Tap to shuffle", and the seconds from the hand-over to the
    par on the page; the frames from the level's start to the par, and the par (the desktop's)."""
    want = desktop_board(desktop, level, seed)[1]
    b = phone_at_level(chromium, url, desktop, level, seed)
    try:
        b.evaluate(RECORD_PAR)
        deadline = time.monotonic() + 30
        while b.evaluate("window.__par.handed === null"):
            assert time.monotonic() < deadline, f"level {level} was not handed over"
            if "touchOverlay" in dump(b)["shown"]:
                tap_canvas(b, SHUFFLE)
            time.sleep(0.3)
        b.wait_for(f"the par of level {level}", "window.__par.at !== null", timeout=300)
        rec = b.evaluate("window.__par")
        assert rec["text"] == f"Par {want}", f"level {level} seed {seed} shows {rec['text']!r}, the desktop's par is {want}"
        assert dump(b)["par"] == want
        return (rec["at"] - rec["handed"]) / 1000, rec["frames"], want
    finally:
        b.close()


def sliding_frames(frames):
    """The frames of an animation: each redrawn right after a frame that was redrawn too, with the
    time since that frame's start (the display's rate, when nothing is late) and its own work."""
    for prev, cur in zip(frames, frames[1:]):
        if prev and cur and prev[2] and cur[2]:
            yield cur[0] - prev[0], cur[1] - cur[0]


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(math.ceil(p / 100 * len(s))) - 1)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    desktop = sys.argv[3] if len(sys.argv) > 3 else "build/tessaro"
    if not os.access(desktop, os.X_OK):
        sys.exit(f"web_bench: no desktop binary at {desktop} (it deals the boards and checks their pars)")
    raw = packed = 0
    for f in FILES:
        data = open(os.path.join(out, f), "rb").read()
        raw += len(data)
        # The copy the build made beside it, as the page's server sends it.
        gz = os.path.join(out, f + ".gz")
        z = os.path.getsize(gz) if os.path.isfile(gz) else len(gzip.compress(data, 9))
        packed += z
        print(f"{f:14s} {len(data) / 1e6:6.2f} MB, {z / 1e6:6.2f} MB compressed")
    print(f"{'download':14s} {raw / 1e6:6.2f} MB, {packed / 1e6:6.2f} MB compressed")

    chromium = find_chromium()
    server = serve(out)
    url = f"http://127.0.0.1:{server.server_address[1]}/tessaro.html"
    firsts, ready, ticking = [], [], []
    try:
        for _ in range(loads):
            # A fresh browser and profile each time: nothing cached, no stored progress.
            b = Browser(chromium, 540, 960)
            try:
                b.page("Page.navigate", url=url)
                b.wait_for("the first frame", FIRST_FRAME + " && Module.tessaroFirstFrameMs > 0")
                firsts.append(b.evaluate("Module.tessaroFirstFrameMs"))
            finally:
                b.close()
        for _ in range(max(1, loads // 2)):
            r, rd, t, td = idle_menus(chromium, url + "?ads=off")
            ready.append((r, rd))
            ticking.append((t, td))
        moved, frames = slides(chromium, url + "?ads=off")
        pars = [(level, seed) + time_to_par(chromium, url, desktop, level, seed) for level, seed in PAR_BOARDS]
    finally:
        server.shutdown()

    def spread(values, unit, digits):
        return (f"median {statistics.median(values):.{digits}f}{unit} "
                f"(min {min(values):.{digits}f}, max {max(values):.{digits}f}, {len(values)} runs)")

    print(f"first frame    {spread(firsts, ' ms', 0)} after the page's start")
    for name, runs in (("gift ready", ready), ("countdown", ticking)):
        print(f"idle main menu, {name:10s} {spread([c for c, _ in runs], '%', 2)} of one core on the page's "
              f"main thread, {statistics.median([r for _, r in runs]):.0f} redraws in {IDLE_S:.0f} s "
              f"({PHONE_W}x{PHONE_H} at density {PHONE_DPR})")
    slid = list(sliding_frames(frames))
    gaps, work = [g for g, _ in slid], [w for _, w in slid]
    period = statistics.median(gaps)
    late = sum(1 for g in gaps if g > 1.5 * period)
    print(f"tile slides    {moved} slides, {len(slid)} frames: interval p50 {percentile(gaps, 50):.1f} ms, "
          f"p99 {percentile(gaps, 99):.1f} ms, max {max(gaps):.1f} ms, {late} a display period late; work p50 {percentile(work, 50):.1f} ms, "
          f"p99 {percentile(work, 99):.1f} ms ({PHONE_W}x{PHONE_H} at density {PHONE_DPR}, by touch)")
    times = [t for _, _, t, _, _ in pars]
    print(f"time to par    {len(times)} campaign boards of 12-16 free cells: median {statistics.median(times):.2f} s, "
          f"worst {max(times):.2f} s, from the hand-over to \"Par N\" on the page "
          f"({', '.join(f'level {lv} seed {sd}: par {par} in {t:.2f} s' for lv, sd, t, _, par in pars)})")
    for name, handed in (("shuffle", False), ("search", True)):
        # The level's start to its hand-over (the shape's tables built while the shuffle plays),
        # then the hand-over to the par (the search itself).
        work = [end - start for _, _, _, fs, _ in pars for start, end, h in fs if h == handed]
        gaps = [cur[0] - prev[0] for _, _, _, fs, _ in pars for prev, cur in zip(fs, fs[1:])
                if prev[2] == handed and cur[2] == handed]
        line = f"frames, {name:7s} {len(work)} frames: work p50 {percentile(work, 50):.1f} ms, p99 {percentile(work, 99):.1f} ms, " \
               f"max {max(work):.1f} ms, {sum(1 for w in work if w >= 16)} of 16 ms or more"
        if gaps:
            line += f"; interval p50 {percentile(gaps, 50):.1f} ms, p99 {percentile(gaps, 99):.1f} ms, max {max(gaps):.1f} ms"
        print(line)


if __name__ == "__main__":
    main()
