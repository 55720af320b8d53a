"""The daily boards of the browser's build: the plan and the par solver compiled to WebAssembly
with Emscripten and run by Node must give the stored days' boards and their least slides, as the
desktop build does (tests/boardlogic/daily_boards.json). Skipped (exit 77) without em++ or Node."""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def main():
    source = sys.argv[1]
    node = shutil.which("node") or shutil.which("nodejs")
    if not shutil.which("em++") or not node:
        print("daily_boards_web: skipped: Emscripten or Node.js is not installed "
              "(bash scripts/install-deps.sh --web installs both)")
        return SKIP
    with open(os.path.join(source, "tests", "boardlogic", "daily_boards.json")) as f:
        stored = json.load(f)["boards"]
    work = tempfile.mkdtemp(prefix="tessaro-daily-web-")
    try:
        out = os.path.join(work, "daily.js")
        sources = sorted(glob.glob(os.path.join(source, "board", "logic", "*.cpp")))
        env = dict(os.environ)
        env["NODE_PATH"] = (env.get("NODE_PATH", "") + ":/usr/share/nodejs").lstrip(":")
        build = subprocess.run(["em++", "-std=c++20", "-O2", "-Wno-constant-conversion", "-sALLOW_MEMORY_GROWTH=1", "-sENVIRONMENT=node", "-sSINGLE_FILE=1",
                                "-I" + source, "-I" + os.path.join(source, "engine", "web", "include"),
                                os.path.join(source, "tests", "web", "DailyBoardsMain.cpp"), *sources,
                                "-o", out], capture_output=True, text=True, env=env)
        if build.returncode != 0:
            print(build.stdout[-4000:], build.stderr[-4000:], sep="\n", file=sys.stderr)
            print("daily_boards_web: em++ failed", file=sys.stderr)
            return 1
        run = subprocess.run([node, out, *[b["date"] for b in stored]], capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            print(run.stderr[-2000:], file=sys.stderr)
            return 1
        got = [json.loads(line) for line in run.stdout.splitlines() if line.strip()]
        failed = False
        for want, have in zip(stored, got):
            for key in ("date", "generator", "totalTiles", "factor", "stones", "at"):
                if want[key] != have[key]:
                    print(f"{want['date']}: {key} is {have[key]} in the browser's build, {want[key]} stored", file=sys.stderr)
                    failed = True
            if have["par"] != want["minimum"]:
                print(f"{want['date']}: par {have['par']} in the browser's build, {want['minimum']} proven", file=sys.stderr)
                failed = True
        if len(got) != len(stored):
            print(f"{len(got)} boards printed for {len(stored)} dates", file=sys.stderr)
            failed = True
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
