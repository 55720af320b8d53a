#!/usr/bin/env python3
"""Screenshots: runs scripts/screenshots.sh into a temporary folder and checks every PNG is drawn.

Each shot must be the screen it names (from the dump taken on its frame), not blank, and on the
board shots every cell the dump lists must be drawn where the camera puts it, with the
background showing well away from the board.
Usage: screenshots_test.py TESSARO_BINARY
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

from pngread import png_pixels

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCREEN_W, SCREEN_H = 540, 960

# name: (menu, level the board belongs to or None)
SCENES = {
    "main-menu": ("MAIN", None),
    "level-list": ("LEVEL_SELECTION", None),
    "level-hexagon": ("IN_GAME", 21),
    "level-box": ("IN_GAME", 23),
    "level-file": ("IN_GAME", 58),
    "level-complete": ("LEVEL_COMPLETE", None),
    "game-over": ("GAME_OVER", None),
    "daily-gifts": ("MAIN", None),
    "gift-panel": ("MAIN", None),
    "gift-panel2": ("MAIN", None),
    "daily-reward": ("MAIN", None),
    "watch-ad": ("MAIN", None),
}
# name: the panel or dialog its dump must name as shown
SHOWN = {
    "main-menu": None,
    "daily-gifts": "dailyGifts",
    "gift-panel": "giftsPanel",
    "gift-panel2": "giftPanel2",
    "daily-reward": "dailyRewardDialog",
    "watch-ad": "watchAnAdPopup",
}

# The band of the screen between the level's texts and its bottom controls: only the board is drawn there.
BAND_TOP, BAND_BOTTOM = 200, 780
# A point this far (world units) from every cell centre is off the board; a cell's corner is 0.58 away.
OFF_BOARD = 1.2
# Channel differences summed up to this count as the same colour (the PNG is exact; this allows
# for a soft shadow's faint edge).
SAME = 12


class Image:
    def __init__(self, path):
        self.w, self.h, self.ch, self.rows = png_pixels(path)

    def at(self, x, y):
        x, y = int(round(x)), int(round(y))
        row = self.rows[y]
        return tuple(row[x * self.ch:x * self.ch + 3])

    def colours(self, step=4):
        seen = set()
        for y in range(0, self.h, step):
            for x in range(0, self.w, step):
                r, g, b = self.at(x, y)
                seen.add((r >> 3, g >> 3, b >> 3))
        return seen

    def commonest(self, step=4):
        counts = {}
        for y in range(0, self.h, step):
            for x in range(0, self.w, step):
                c = self.at(x, y)
                counts[c] = counts.get(c, 0) + 1
        return max(counts, key=counts.get)


def differ(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


def grey(c):
    return max(c) - min(c) < 24 and 60 < max(c) < 220


def world_to_screen(wx, wy, cam, w, h):
    ppu = h / (2 * cam["size"])
    return w / 2 + (wx - cam["x"]) * ppu, h / 2 - (wy - cam["y"]) * ppu


def screen_to_world(sx, sy, cam, w, h):
    ppu = h / (2 * cam["size"])
    return cam["x"] + (sx - w / 2) / ppu, cam["y"] - (sy - h / 2) / ppu


def check_board(name, img, dump, errors):
    cam = dump["camera"]
    cells = [c["pos"] for c in dump["bgTiles"]]
    if not cells:
        errors.append(f"{name}: the dump lists no board cells")
        return
    if not dump["fixedTiles"]:
        errors.append(f"{name}: the level has no stones")
    background = img.commonest()
    for c in cells:
        sx, sy = world_to_screen(c[0], c[1], cam, img.w, img.h)
        if not (0 <= sx < img.w and 0 <= sy < img.h):
            errors.append(f"{name}: cell at world {c[:2]} falls off the screen at ({sx:.0f}, {sy:.0f})")
            continue
        if differ(img.at(sx, sy), background) <= SAME:
            errors.append(f"{name}: nothing drawn at the cell at world {c[:2]}, screen ({sx:.0f}, {sy:.0f})")
    # Stones are drawn grey and tiles in colour: sampled between the centre (the label) and the top
    # corner, this tells them apart, so a board drawn mirrored or shifted by a cell shows.
    for kind, want_grey in (("fixedTiles", True), ("tiles", False)):
        for t in dump[kind]:
            sx, sy = world_to_screen(t["pos"][0], t["pos"][1] + 0.35, cam, img.w, img.h)
            px = img.at(sx, sy)
            if grey(px) != want_grey:
                what = "stone" if want_grey else f"tile {t['label']}"
                errors.append(f"{name}: the {what} at world {t['pos'][:2]} shows {px} at ({sx:.0f}, {sy:.0f})")
    off = 0
    for sy in range(BAND_TOP, BAND_BOTTOM, 20):
        for sx in range(10, img.w - 10, 20):
            wx, wy = screen_to_world(sx, sy, cam, img.w, img.h)
            if min(math.hypot(wx - c[0], wy - c[1]) for c in cells) < OFF_BOARD:
                continue
            off += 1
            px = img.at(sx, sy)
            if differ(px, background) > SAME:
                errors.append(f"{name}: off the board at screen ({sx}, {sy}) shows {px}, not the background {background}")
                return
    if off < 10:
        errors.append(f"{name}: the board covers the whole screen band, no off-board point to check")


def main():
    binary = os.path.abspath(sys.argv[1])
    tmp = tempfile.mkdtemp(prefix="tessaro-shots-")
    try:
        out, dumps = os.path.join(tmp, "png"), os.path.join(tmp, "dumps")
        run = subprocess.run(["bash", os.path.join(SOURCE_DIR, "scripts", "screenshots.sh"), "--binary", binary,
                              "--dumps", dumps, out], capture_output=True, text=True, timeout=240)
        if run.returncode != 0:
            print(run.stdout, run.stderr, file=sys.stderr)
            print("screenshots.sh failed", file=sys.stderr)
            return 1
        errors = []
        for name, (menu, level) in SCENES.items():
            png, dump_path = os.path.join(out, name + ".png"), os.path.join(dumps, name + ".json")
            if not os.path.exists(png) or not os.path.exists(dump_path):
                errors.append(f"{name}: no screenshot or no dump written")
                continue
            dump = json.load(open(dump_path))
            img = Image(png)
            if (img.w, img.h) != (SCREEN_W, SCREEN_H):
                errors.append(f"{name}: {img.w}x{img.h}, not the {SCREEN_W}x{SCREEN_H} headless screen")
                continue
            if dump["menu"] != menu:
                errors.append(f"{name}: shows {dump['menu']}, not {menu}")
            if name in SHOWN:
                reward_panels = set(SHOWN.values()) - {None}
                want = SHOWN[name]
                shown = set(dump["shown"]) & reward_panels
                if shown != ({want} if want else set()):
                    errors.append(f"{name}: shows the panels {sorted(shown)}, not {want}")
            if len(img.colours()) < 20:
                errors.append(f"{name}: looks blank ({len(img.colours())} colours)")
            if level is not None:
                if dump["lastLevel"] != level or not dump["isReady"]:
                    errors.append(f"{name}: level {dump['lastLevel']} ready={dump['isReady']}, not level {level} in play")
                check_board(name, img, dump, errors)
        for e in errors:
            print(e, file=sys.stderr)
        if errors:
            return 1
        print(f"screenshots: {len(SCENES)} scenes drawn, board cells where the camera puts them")
        return 0
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
