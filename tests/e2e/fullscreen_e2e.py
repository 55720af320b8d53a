#!/usr/bin/env python3
"""End-to-end: F11 in a window under Xvfb, where no window manager runs.

Nobody answers a fullscreen request there, so the game has to make the window cover the screen
itself and draw at the window's real size; a second F11 gives the window back its size, and a
window resized from outside is followed too. After each change the X server's idea of the
window's size and the game's own screenshot (what its renderer draws into) must agree.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from pngread import png_pixels
from window_e2e import Game, key, start_xvfb, xdotool

SCREEN_W, SCREEN_H = 1280, 1024
TIMEOUT_S = 20.0


def window_size(display, wid):
    geo = xdotool(display, "getwindowgeometry", "--shell", wid)
    size = dict(kv.split("=") for kv in geo.split())
    return int(size["WIDTH"]), int(size["HEIGHT"])


def main():
    binary = sys.argv[1]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is not installed (scripts/install-deps.sh --test installs it)", file=sys.stderr)
            return 1
    xvfb, display = start_xvfb(f"{SCREEN_W}x{SCREEN_H}x24")
    data_dir = tempfile.mkdtemp(prefix="tessaro-fullscreen-")
    game = None
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.05)
        game = Game(binary, display, data_dir)
        game.send("frames 30")
        game.dump()
        deadline = time.monotonic() + TIMEOUT_S
        while True:
            try:
                wid = xdotool(display, "search", "--onlyvisible", "--name", "Tessaro").split()[0]
                break
            except subprocess.CalledProcessError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.02)
        first = window_size(display, wid)
        assert first != (SCREEN_W, SCREEN_H), f"the window starts as big as the screen: {first}"
        shot = os.path.join(data_dir, "shot.png")

        def settles_at(what, want):
            """Steps frames until the window and the game's picture are both `want` in size."""
            deadline = time.monotonic() + TIMEOUT_S
            while True:
                game.send("frames 2")
                game.send(f"screenshot {shot}")
                game.dump()
                real = window_size(display, wid)
                pw, ph, _, _ = png_pixels(shot)
                if real == want and (pw, ph) == want:
                    return
                if time.monotonic() > deadline:
                    raise AssertionError(f"{what}: the window is {real[0]}x{real[1]} and the game draws "
                                         f"{pw}x{ph}, both should be {want[0]}x{want[1]}")
                time.sleep(0.05)

        for round_ in (1, 2):
            key(display, wid, "F11")
            settles_at(f"fullscreen {round_}", (SCREEN_W, SCREEN_H))
            key(display, wid, "F11")
            settles_at(f"windowed again {round_}", first)
        xdotool(display, "windowsize", wid, "700", "500")
        settles_at("resized from outside", (700, 500))
        game.send("quit")
        rc = game.p.wait(timeout=30)
        assert rc == 0, f"exit code {rc}"
        print("fullscreen without a window manager: ok")
        return 0
    finally:
        if game and game.p.poll() is None:
            game.p.kill()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(data_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
