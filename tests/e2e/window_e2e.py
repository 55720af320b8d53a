#!/usr/bin/env python3
"""End-to-end: the real game in a real window under Xvfb, played with xdotool clicks.

Starts Xvfb, runs tessaro with a script fed line by line on standard input (the script only
steps frames, dumps and takes a screenshot; every move is a real mouse click or key press),
clicks the play button where it is drawn, plays the first tutorial level by clicking the tile
the dump names, and checks from the dump and from a screenshot that the level-complete screen
shows. Then it plays on as a person would: the second tutorial level, levels 1 and 2, level 3
paused and resumed, the back key out to the level list and the main menu, and the sound muted;
then a board with a stone, its two explanation panels closed, and the hammer dragged onto the
stone with the mouse (checked in the dump, and in a screenshot taken mid-drag).

The game runs unpaced, so its frames cost no sleeping. A click reaches the game whenever the X
server delivers it, so after each one the script steps frames until the dump shows its effect;
the frames it then lets pass are game time for an animation to end, the same in every run.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from pngread import png_pixels

CANVAS_W, CANVAS_H = 1080.0, 1920.0
# How long, in real time, an input may take to show in the dump before the test fails.
INPUT_TIMEOUT_S = 20.0
# How long, in real time, the game may take to answer one line of the script before the test
# kills it and fails naming that line (a game that stops answering would block a read forever).
ANSWER_TIMEOUT_S = 120.0


def start_xvfb(screen):
    """Starts Xvfb on a display number it picks itself, so tests running side by side never
    share one; returns the process and the number."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_fd,))
    os.close(write_fd)
    with os.fdopen(read_fd) as r:
        number = r.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, int(number)


# How long, in real time, a game just started may take to give its first answer.
START_TIMEOUT_S = 60.0


class Game:
    def __init__(self, binary, display, data_dir):
        env = dict(os.environ, DISPLAY=f":{display}")
        env.pop("WAYLAND_DISPLAY", None)
        args = [binary, "--data-dir", data_dir, "--seed", "11", "--unpaced", "--script", "-"]
        # A window game started beside other window games under load has, rarely, given no
        # answer at all; that start is said on standard error and made once more on an empty
        # data folder. A second silent start fails the test.
        for attempt in (1, 2):
            self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
            try:
                self.ask("dump", START_TIMEOUT_S)
                return
            except RuntimeError:
                if attempt == 2:
                    raise
                print(f"e2e: the game gave no first answer within {START_TIMEOUT_S:.0f} s; starting it again",
                      file=sys.stderr, flush=True)
                self.p.kill()
                self.p.wait()
                shutil.rmtree(data_dir, ignore_errors=True)
                os.makedirs(data_dir, exist_ok=True)

    def send(self, line):
        self.last_line = line
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def _watch(self, timeout):
        """Kills the game when it stops answering, so that the read waiting on it ends."""
        def hung():
            print(f"e2e: the game gave no answer for {timeout:.0f} s after '{self.last_line}'; killing it",
                  file=sys.stderr, flush=True)
            self.p.kill()
        t = threading.Timer(timeout, hung)
        t.daemon = True
        t.start()
        return t

    def ask(self, command, timeout=None):
        """Sends `command` and reads the line the game answers with."""
        self.send(command)
        watch = self._watch(timeout or ANSWER_TIMEOUT_S)
        try:
            line = self.p.stdout.readline()
        finally:
            watch.cancel()
        if not line:
            raise RuntimeError("the game ended early (exit code %s) after '%s'" % (self.p.poll(), self.last_line))
        return json.loads(line)

    def dump(self):
        return self.ask("dump")

    def wait_for(self, what, pred, settle=0, timeout=INPUT_TIMEOUT_S):
        """Steps frames until pred(dump) holds, then `settle` frames more; the dump after them."""
        deadline = time.monotonic() + timeout
        d = self.dump()
        while not pred(d):
            if time.monotonic() > deadline:
                raise AssertionError(f"waited {timeout} s for {what}; the last dump: menu {d['menu']}, "
                                     f"shown {d['shown']}, isReady {d['isReady']}, moves {d['MoveCount']}")
            self.send("frames 2")
            d = self.dump()
        if settle:
            self.send(f"frames {settle}")
            d = self.dump()
        return d


def xdotool(display, *args):
    env = dict(os.environ, DISPLAY=f":{display}")
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True,
                          timeout=INPUT_TIMEOUT_S).stdout


def click(display, wid, x, y):
    xdotool(display, "mousemove", "--window", wid, str(int(round(x))), str(int(round(y))))
    xdotool(display, "mousedown", "1")
    time.sleep(0.05)
    xdotool(display, "mouseup", "1")


def key(display, wid, name):
    xdotool(display, "key", "--window", wid, name)


def solution(game):
    """The shortest list of tile labels to tap, from the game's own solver."""
    taps = game.ask("solve")["taps"]
    assert taps is not None, "the board cannot be solved"
    return taps


def main():
    binary = sys.argv[1]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is not installed (scripts/install-deps.sh --test installs it)", file=sys.stderr)
            return 1
    xvfb, display = start_xvfb("1280x1280x24")
    data_dir = tempfile.mkdtemp(prefix="tessaro-e2e-")
    game = None
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.05)
        game = Game(binary, display, data_dir)
        # The main menu comes in for a while before its buttons take clicks.
        game.send("frames 150")
        d = game.dump()
        assert d["menu"] == "MAIN", d["menu"]

        deadline = time.monotonic() + INPUT_TIMEOUT_S
        while True:
            try:
                wid = xdotool(display, "search", "--onlyvisible", "--name", "Tessaro").split()[0]
                break
            except subprocess.CalledProcessError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.02)
        geo = xdotool(display, "getwindowgeometry", "--shell", wid)
        size = dict(kv.split("=") for kv in geo.split())
        w, h = float(size["WIDTH"]), float(size["HEIGHT"])
        scale = min(w / CANVAS_W, h / CANVAS_H)

        def canvas_to_window(cx, cy):
            return w / 2 + cx * scale, h / 2 - cy * scale

        def world_to_window(x, y, cam):
            ppu = h / (2 * cam["size"])
            return w / 2 + (x - cam["x"]) * ppu, h / 2 - (y - cam["y"]) * ppu

        def in_game(d):
            return d["menu"] == "IN_GAME" and "touchOverlay" in d["shown"]

        def shuffle(name):
            # The board is laid out cell by cell before the shuffle takes a tap.
            game.send("frames 120")
            click(display, wid, *canvas_to_window(0, -520))  # "Tap to shuffle"
            return game.wait_for(f"{name}: the board to be ready after the shuffle", lambda d: d["isReady"])

        def solve(d):
            for label in solution(game):
                tile = next(t for t in d["tiles"] if t["label"] == label)
                moves = d["MoveCount"]
                click(display, wid, *world_to_window(tile["pos"][0], tile["pos"][1], d["camera"]))
                d = game.wait_for(f"tile {label} to slide",
                                  lambda d: d["MoveCount"] == moves + 1 and not any(t["isMoving"] for t in d["tiles"]))
            return d

        def completed(name):
            # The level-complete card takes clicks as soon as it shows; the few frames after it
            # are a margin, and enough to draw its title for the screenshot.
            return game.wait_for(f"{name} to be completed",
                                 lambda d: d["menu"] == "LEVEL_COMPLETE" and "levelComplete" in d["shown"], settle=10)

        def next_level(name):
            click(display, wid, *canvas_to_window(0, -170))  # Next
            game.wait_for(f"{name} to start", in_game)
            return shuffle(name)

        # A new player's first start opens the daily gift calendar: day 1 (canvas (-330, 130))
        # pays 25 coins over the first 100, then the close button (400, 460) puts it away.
        # This is the run's first click: a window that has only just appeared on a loaded machine
        # may not take it yet, so it is tried again (a second tap on a collected day does nothing).
        assert "dailyGifts" in d["shown"], d["shown"]
        for attempt in range(4):
            click(display, wid, *canvas_to_window(-330, 130))
            try:
                game.wait_for("day 1 of the calendar to be collected",
                              lambda d: d["prefs"].get("DailyGift_Day_Key") == 2, timeout=INPUT_TIMEOUT_S / 4)
                break
            except AssertionError:
                if attempt == 3:
                    raise
        d = game.wait_for("day 1 of the calendar to pay", lambda d: d["coins"] == 125, settle=10)
        click(display, wid, *canvas_to_window(400, 460))
        game.wait_for("the calendar to close", lambda d: "dailyGifts" not in d["shown"], settle=10)

        # The play button sits at canvas (0, 60).
        click(display, wid, *canvas_to_window(0, 60))
        game.wait_for("play to start the tutorial", in_game)
        d = shuffle("tutorial 1")
        d = solve(d)
        d = completed("tutorial 1")

        shot = os.path.join(data_dir, "complete.png")
        game.send(f"screenshot {shot}")

        # Next: the second tutorial level, then the first real levels.
        d = next_level("tutorial 2")
        d = solve(d)
        d = completed("tutorial 2")
        for level in (1, 2):
            d = next_level(f"level {level}")
            assert d["texts"]["levelTitle"] == f"Level {level}", d["texts"]["levelTitle"]
            if level == 1:
                # The bulb hint is pointed out on the first ordinary board: use it once. The first
                # tap also ends the pointing out; the second shows the tiles again, which the dump
                # does not tell, but X delivers it before the taps that follow.
                click(display, wid, *canvas_to_window(0, -850))
                game.wait_for("the bulb's pointing out to end", lambda d: d["prefs"].get("bulbtutorial_Key") == 1,
                              settle=20)
                click(display, wid, *canvas_to_window(0, -850))
                game.send("frames 20")
                d = game.dump()
            d = solve(d)
            d = completed(f"level {level}")
            assert d["texts"]["MovesCountText"].startswith("Your Moves: "), d["texts"]["MovesCountText"]
        assert d["prefs"]["unlockedLevel"] == 3, d["prefs"]

        # Level 3, paused and resumed.
        d = next_level("level 3")
        click(display, wid, *canvas_to_window(440, 870))  # pause
        # The pause panel slides in before its buttons take clicks.
        game.wait_for("the pause panel", lambda d: d["menu"] == "PAUSE" and "pause" in d["shown"], settle=20)
        click(display, wid, *canvas_to_window(0, 110))  # resume
        game.wait_for("resume to give the board back", lambda d: d["menu"] == "IN_GAME" and d["isReady"])

        # The back key leaves the level for the list, then the list for the main menu.
        key(display, wid, "Escape")
        game.wait_for("the level list", lambda d: d["menu"] == "LEVEL_SELECTION" and not d["tiles"], settle=20)
        key(display, wid, "Escape")
        game.wait_for("the main menu", lambda d: d["menu"] == "MAIN", settle=20)

        # The sound button on the main menu mutes the game, and the choice is stored.
        click(display, wid, *canvas_to_window(-420, 870))
        game.wait_for("the mute to be stored", lambda d: d["prefs"].get("mute") == 1)

        # A board with a stone (level 13, made the frontier by a stored preference): the portal and stone explanations
        # come up one after the other and are closed by their buttons; then the hammer is dragged
        # from its button onto the stone with the mouse.
        game.send("pref unlockedLevel 13")
        click(display, wid, *canvas_to_window(0, 60))  # Play
        game.wait_for("level 13 to start", in_game)
        d = shuffle("level 13")
        assert d["texts"]["levelTitle"] == "Level 13", d["texts"]["levelTitle"]
        game.wait_for("the portal explanation", lambda d: "portalTutorial" in d["shown"], settle=10)
        click(display, wid, *canvas_to_window(0, -320))  # Got it
        game.wait_for("the stone explanation", lambda d: "stoneTutorial" in d["shown"] and d["prefs"].get("t_portal") == 1,
                      settle=10)
        click(display, wid, *canvas_to_window(0, -320))
        d = game.wait_for("the explanations to be closed", lambda d: d["prefs"].get("t_stone") == 1, settle=10)
        hammers = d["stoneBreakers"]
        stone = d["fixedTiles"][0]
        assert stone["tag"] == "stone", stone
        sx, sy = world_to_window(stone["pos"][0], stone["pos"][1], d["camera"])
        hx, hy = canvas_to_window(240, -850)  # the hammer's button
        xdotool(display, "mousemove", "--window", wid, str(int(hx)), str(int(hy)))
        xdotool(display, "mousedown", "1")
        for i in range(1, 11):
            x, y = hx + (sx - hx) * i / 10, hy + (sy - hy) * i / 10
            xdotool(display, "mousemove", "--window", wid, str(int(round(x))), str(int(round(y))))
            game.send("frames 1")
        d = game.wait_for("the hammer to be carried", lambda d: "hammerIcon" in d["shown"], settle=2)
        drag_shot = os.path.join(data_dir, "drag.png")
        game.send(f"screenshot {drag_shot}")
        xdotool(display, "mouseup", "1")
        d = game.wait_for("the stone to break", lambda d: d["fixedTiles"][0]["tag"] == "tile")
        assert d["stoneBreakers"] == hammers - 1, (d["stoneBreakers"], hammers)
        assert d["prefs"]["stoneBreakers"] == hammers - 1, d["prefs"]
        assert "hammerEffect" in d["shown"] and "hammerIcon" not in d["shown"], d["shown"]
        assert d["MoveCount"] == 0, d["MoveCount"]

        game.send("quit")
        game.p.stdin.close()
        assert game.p.wait(timeout=30) == 0, "the game did not exit cleanly"
        pw, ph, ch, rows = png_pixels(shot)
        assert (pw, ph) == (int(w), int(h)), ((pw, ph), (w, h))
        colours = set()
        gold = 0
        for y in range(0, ph, 4):
            row = rows[y]
            for x in range(0, pw, 4):
                r, g, b = row[x * ch], row[x * ch + 1], row[x * ch + 2]
                colours.add((r >> 3, g >> 3, b >> 3))
                if r > 200 and 150 < g < 225 and b < 130:
                    gold += 1
        assert len(colours) > 20, "the screenshot looks blank"
        assert gold > 30, "the level-complete title is not drawn"
        # The carried hammer is drawn over the board under the pointer: its wooden handle shows
        # within the icon's box around the drop point.
        pw, ph, ch, rows = png_pixels(drag_shot)
        reach = int(80 * scale)
        wood = 0
        for y in range(max(0, int(sy) - reach), min(ph, int(sy) + reach)):
            row = rows[y]
            for x in range(max(0, int(sx) - reach), min(pw, int(sx) + reach)):
                r, g, b = row[x * ch], row[x * ch + 1], row[x * ch + 2]
                if 140 < r < 220 and 80 < g < 150 and 30 < b < 110 and r - b > 70:
                    wood += 1
        assert wood > 20, f"the carried hammer is not drawn at the pointer ({wood} handle pixels)"
        keep = os.environ.get("TESSARO_E2E_KEEP")
        if keep:
            shutil.copy(drag_shot, keep)
        print("e2e: calendar day 1 collected, tutorial levels and levels 1-2 solved by clicks, level 3 paused and resumed, back key, mute, "
              "the power-up explanations closed and a stone broken by a hammer dragged with the mouse")
        return 0
    finally:
        if game and game.p.poll() is None:
            game.p.kill()
        xvfb.terminate()
        xvfb.wait(timeout=10)
        shutil.rmtree(data_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
