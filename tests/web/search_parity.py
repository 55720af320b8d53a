"""The board searches in WebAssembly give the desktop's answers: SearchParity.cpp built with
Emscripten and run in Node.js prints the same par, target, lower bound and taps for every board
as the desktop build of it. Exit 77 (a skip) with one line when Emscripten or Node.js is missing.
    search_parity.py SOURCE_DIR DESKTOP_PROGRAM WORK_DIR"""
import glob
import os
import shutil
import subprocess
import sys

SKIP = 77


def main():
    source, desktop, work = sys.argv[1], sys.argv[2], sys.argv[3]
    if not shutil.which("em++") or not shutil.which("node"):
        print("search_parity: skipped: Emscripten or Node.js is not installed "
              "(bash scripts/install-deps.sh --web installs both)")
        return SKIP
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ)
    # Emscripten's JavaScript optimiser needs Debian's node-acorn.
    env["NODE_PATH"] = ":".join(p for p in (env.get("NODE_PATH"), "/usr/share/nodejs") if p)
    program = os.path.join(work, "search_parity.js")
    sources = sorted(glob.glob(os.path.join(source, "board", "logic", "*.cpp")))
    build = ["em++", "-std=c++20", "-O2", "-I" + os.path.join(source, "engine", "web", "include"),
             "-I" + source, "-I" + os.path.join(source, "tests"), f'-DTESSARO_SOURCE_DIR="{source}"',
             "-sALLOW_MEMORY_GROWTH=1", "-sNODERAWFS=1", "-sENVIRONMENT=node",
             os.path.join(source, "tests", "web", "SearchParity.cpp"), *sources, "-o", program]
    r = subprocess.run(build, capture_output=True, text=True, env=env)
    if r.returncode != 0:
        print(r.stdout[-3000:], r.stderr[-3000:], sep="\n", file=sys.stderr)
        print("search_parity: the WebAssembly build failed", file=sys.stderr)
        return 1
    # Node's own fetch would take the module's path for an address.
    web = subprocess.run(["node", "--no-experimental-fetch", program], capture_output=True, text=True, env=env)
    native = subprocess.run([desktop], capture_output=True, text=True)
    if web.returncode != 0 or native.returncode != 0:
        print(web.stderr[-2000:], native.stderr[-2000:], sep="\n", file=sys.stderr)
        print("search_parity: a run failed", file=sys.stderr)
        return 1
    want, got = native.stdout.splitlines(), web.stdout.splitlines()
    assert len(want) > 10, f"the desktop run printed too little:\n{native.stdout}"
    for w, g in zip(want, got):
        assert w == g, f"the browser's answer differs:\n desktop {w}\n browser {g}"
    assert len(want) == len(got), f"{len(want)} desktop answers, {len(got)} in the browser"
    print(f"search_parity: passed ({len(want)} boards)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
