"""Start-up with a damaged 20 MB records file: the time from the exec of the game to the first
frame of its main menu, in a window under Xvfb as a player gets it (start scene included), over
several runs, against the same player with an intact records file. Every run must show each of
the 100 levels' bests in that first main-menu frame, or the run is reported as failed.
  python3 bench/records_start_bench.py [--binary build/tessaro] [--runs 7] [--headless]
--headless runs without a window (no Xvfb needed; the start scene's 2 s then pass in game time
only), which leaves the records' own cost nearly alone in the figure."""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LEVELS = 100
TARGET_BYTES = 20_000_000


def rec(level, moves):
    return '{"level":%d,"_attributes":[{"Key":"Moves","Value":"%d"}]}' % (level, moves)


def records_files(folder):
    """The intact file and the damaged one, both holding the same best for every level."""
    rng = random.Random(2024)
    bests = [rng.randint(5, 80) for _ in range(LEVELS)]
    good = [rec(k + 1, b) for k, b in enumerate(bests)]
    intact = os.path.join(folder, "intact.json")
    with open(intact, "w") as f:
        f.write("\n".join(good))
    # The good records stand among the damage, in order, spread over the whole file: lines cut
    # off, lines of no best, other levels' records with worse bests, records of levels that do
    # not exist.
    damaged = os.path.join(folder, "damaged.json")
    size, lines = 0, []
    kinds = (
        lambda: '{"level":%d,"_attri' % rng.randint(1, LEVELS),
        lambda: '{"level":%d,"_attributes":[]}' % rng.randint(1, LEVELS),
        lambda: rec(rng.randint(1, LEVELS), rng.randint(81, 999)),
        lambda: rec(rng.randint(LEVELS + 1, 99999), rng.randint(1, 999)),
    )
    weights = (6, 2, 1, 1)
    while size < TARGET_BYTES:
        line = rng.choices(kinds, weights)[0]()
        lines.append(line)
        size += len(line) + 1
    step = len(lines) // LEVELS
    for k in range(LEVELS):
        lines.insert(k * (step + 1), good[k])
    with open(damaged, "w") as f:
        f.write("\n".join(lines))
    return intact, damaged, bests, len(lines)


def script(path):
    clock = int(time.time()) - 1483228800
    with open(path, "w") as f:
        # The store of a player who has solved every level and taken today's calendar gift,
        # written before the main scene starts and reads the records.
        for key, value in (("FileCheckKey", 1), ("WriteFileFirstTime", 1), ("LevelCountKey", LEVELS),
                           ("M_Tutorial_Key", 1), ("M_Tutorial_Lvl_Key", 3), ("First_Time_Tutorial_Complete_Key", 1),
                           ("firstLoad", 1), ("unlockedLevel", LEVELS + 1), ("DailyGiftCollect_Time_Key", clock)):
            f.write(f"pref {key} {value}\n")
        # One dump after each frame until the main menu shows (the start scene holds 2 s).
        for _ in range(1800):
            f.write("frames 1\ndump\n")
        f.write("quit\n")


def one_start(binary, records, script_path, headless, env):
    data = tempfile.mkdtemp(prefix="tessaro-records-bench-")
    try:
        os.makedirs(os.path.join(data, "LevelSaves"))
        shutil.copyfile(records, os.path.join(data, "LevelSaves", "levelData.json"))
        args = [binary, "--data-dir", data, "--script", script_path, "--seed", "1"]
        if headless:
            args.insert(1, "--headless")
        err = open(os.path.join(data, "stderr.txt"), "w+")
        t0 = time.monotonic()
        p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=err, env=env, text=True)
        elapsed, dump = None, None
        for line in p.stdout:
            if not line.startswith("{"):
                continue
            if '"menu":"MAIN"' not in line:
                continue
            elapsed = (time.monotonic() - t0) * 1000
            dump = json.loads(line)
            break
        p.kill()
        p.wait()
        err.seek(0)
        warnings = sum(1 for l in err if l.startswith("Records file:"))
        err.close()
        return elapsed, dump, warnings
    finally:
        shutil.rmtree(data, ignore_errors=True)


def start_xvfb():
    for n in range(91, 161):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1280x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    return xvfb, f":{n}"
                time.sleep(0.05)
            xvfb.kill()
            break
    sys.exit("no free X display, or Xvfb did not start")


def spread(values):
    return f"median {statistics.median(values):7.0f} ms (min {min(values):.0f}, max {max(values):.0f})"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default="build/tessaro")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--headless", action="store_true")
    opt = ap.parse_args()
    binary = os.path.abspath(opt.binary)
    if not os.access(binary, os.X_OK):
        sys.exit(f"no game binary at {binary}")
    work = tempfile.mkdtemp(prefix="tessaro-records-bench-")
    xvfb = None
    env = dict(os.environ)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        intact, damaged, bests, lines = records_files(work)
        script_path = os.path.join(work, "script.txt")
        script(script_path)
        print(f"damaged file: {os.path.getsize(damaged) / 1e6:.1f} MB, {lines} lines, the {LEVELS} good records "
              f"spread among them; {'headless' if opt.headless else 'window under Xvfb'}, {opt.runs} runs each")
        if not opt.headless:
            if not shutil.which("Xvfb"):
                sys.exit("Xvfb is missing (scripts/install-deps.sh --bench installs it), or use --headless")
            xvfb, env["DISPLAY"] = start_xvfb()
        times = {"intact": [], "damaged": []}
        failed = 0
        for run in range(opt.runs):
            # Interleaved, so that both see the machine in the same state.
            for name, path in (("intact", intact), ("damaged", damaged)):
                elapsed, dump, warnings = one_start(binary, path, script_path, opt.headless, env)
                if elapsed is None:
                    print(f"  run {run + 1}, {name}: the main menu never showed", file=sys.stderr)
                    failed += 1
                elif dump.get("moves") != bests:
                    print(f"  run {run + 1}, {name}: the main menu's bests are not the file's good records",
                          file=sys.stderr)
                    failed += 1
                else:
                    times[name].append(elapsed)
                if name == "damaged" and run == 0:
                    print(f"warning lines on standard error for the damaged file: {warnings}")
        for name in ("intact", "damaged"):
            if times[name]:
                print(f"{name:8s} records: first main-menu frame {spread(times[name])}")
        if times["intact"] and times["damaged"]:
            print(f"the damaged file's cost: {statistics.median(times['damaged']) - statistics.median(times['intact']):.0f}"
                  " ms (difference of the medians)")
        if failed:
            sys.exit(f"{failed} runs failed")
    finally:
        if xvfb:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
