#!/usr/bin/env python3
"""The par over the campaign as a player gets it: levels 1-100 under seeds 1-4, each board built
and shuffled by the headless game, its search run to its end by the runner's `search` line.

    bench/par_rerun.py BUILD/tessaro [--levels 1-100] [--seeds 1-4] [--boards FILE]

Reports, per free-cell count, how many boards got "Par N" and how many "Target N", the real time
from the `search` line to its answer (medians and worst; the board's tables may be part built by
then, as they are started when the board is built, so this is at most the time a window's player
waits after the hand-over), and the game's resident memory after each board (its peak, and what
stays once the searches are over). Exits 1, naming the board, when a board of up to 16 free cells
has no par, a larger one has no "Target N", a par and a target show together, or a level never
opened for play: a run that did not measure what it says is no measurement.
"""
import argparse
import json
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

PLAYER = ["pref M_Tutorial_Key 1", "pref First_Time_Tutorial_Complete_Key 1", "pref M_Tutorial_Lvl_Key 3",
          "pref bulbtutorial_Key 1", "pref rated 1", "pref unlockedLevel 100"]
EXACT_CELLS = 16


def span(text):
    a, _, b = text.partition("-")
    return range(int(a), int(b or a) + 1)


class Game:
    def __init__(self, binary, seed, folder):
        self.p = subprocess.Popen([binary, "--headless", "--ads", "off", "--data-dir", folder, "--script", "-",
                                   "--seed", str(seed)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, *lines):
        self.p.stdin.write("".join(line + "\n" for line in lines))
        self.p.stdin.flush()

    def dump(self, timeout=900):
        self.send("dump")
        ready, _, _ = select.select([self.p.stdout], [], [], timeout)
        line = self.p.stdout.readline() if ready else ""
        if not line:
            raise RuntimeError("the game gave no dump")
        return json.loads(line)

    def memory(self):
        fields = {}
        with open(f"/proc/{self.p.pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "VmHWM", "RssAnon"):
                    fields[key] = int(value.split()[0]) / 1024
        return fields

    def close(self):
        try:
            self.send("quit")
            self.p.wait(timeout=30)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.p.kill()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--levels", default="1-100")
    ap.add_argument("--seeds", default="1-4")
    ap.add_argument("--boards", help="also write each board's figures here, one JSON line each")
    args = ap.parse_args()
    faults, boards = [], []
    for seed in span(args.seeds):
        with tempfile.TemporaryDirectory() as folder:
            g = Game(os.path.abspath(args.binary), seed, folder)
            g.send(*PLAYER, "frames 200")
            for level in span(args.levels):
                g.send(f"call GameController.BtnStartLevel {level} 0", "frames 150", "press InitializeLevel.Shuffle",
                       "wait 3")
                d = g.dump()
                for _ in range(20):
                    if d["isReady"]:
                        break
                    g.send("wait 1")
                    d = g.dump()
                if not d["isReady"]:
                    faults.append(f"level {level} seed {seed}: never opened for play")
                    continue
                cells = len(d["tiles"]) + 1
                start = time.monotonic()
                g.send("search 120")
                d = g.dump()
                seconds = time.monotonic() - start
                mem = g.memory()
                text = d["texts"].get("parText", "")
                boards.append({"level": level, "seed": seed, "cells": cells, "par": d["par"], "target": d["target"],
                               "text": text, "seconds": seconds, **mem})
                name = f"level {level} seed {seed} ({cells} free cells)"
                if d["par"] is not None and d["target"] is not None:
                    faults.append(f"{name}: both a par and a target")
                if cells <= EXACT_CELLS and (d["par"] is None or text != f"Par {d['par']}"):
                    faults.append(f"{name}: no par ({text!r})")
                if cells > EXACT_CELLS and (d["target"] is None or text != f"Target {d['target']}"):
                    faults.append(f"{name}: no target ({text!r})")
            g.close()
    by_cells = {}
    for b in boards:
        by_cells.setdefault(b["cells"], []).append(b)
    print(f"{len(boards)} boards, levels {args.levels}, seeds {args.seeds}")
    print("cells boards  par target  median s  worst s")
    for cells in sorted(by_cells):
        bs = by_cells[cells]
        times = [b["seconds"] for b in bs]
        print(f"{cells:5d} {len(bs):6d} {sum(b['par'] is not None for b in bs):4d} {sum(b['target'] is not None for b in bs):6d}"
              f" {statistics.median(times):9.2f} {max(times):8.2f}")
    band = [b for b in boards if 12 <= b["cells"] <= EXACT_CELLS]
    proven = [b["seconds"] for b in band if b["par"] is not None]
    if proven:
        q = statistics.quantiles(proven, n=4) if len(proven) > 1 else [proven[0]] * 3
        print(f"12-16 free cells: par on {len(proven)} of {len(band)} boards, time to par median"
              f" {statistics.median(proven):.2f} s (quartiles {q[0]:.2f}-{q[2]:.2f}), worst {max(proven):.2f} s;"
              f" the search's answer on all {len(band)}: worst {max(b['seconds'] for b in band):.2f} s")
    for seed in span(args.seeds):
        run = [b for b in boards if b["seed"] == seed]
        if run:
            small = [b["VmRSS"] for b in run if b["cells"] <= 11 and b["level"] > run[len(run) // 2]["level"]]
            print(f"seed {seed}: resident peak {max(b['VmHWM'] for b in run):.1f} MB, after the last board"
                  f" {run[-1]['VmRSS']:.1f} MB (anonymous {run[-1]['RssAnon']:.1f} MB)"
                  + (f", on later small boards median {statistics.median(small):.1f} MB" if small else ""))
    if args.boards:
        with open(args.boards, "w") as f:
            for b in boards:
                f.write(json.dumps(b) + "\n")
    for f in faults:
        print("FAULT:", f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
