"""The browser build's benchmark: time from the page's start to its first frame on the canvas
(median of several fresh loads in headless Chromium), the download's size, raw and compressed
(the build's gzip -9 copies, as scripts/web.sh --serve sends them), and the page's CPU time while the main menu idles.
  python3 bench/web_bench.py [build-web] [loads]   (after bash scripts/web.sh)"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from cdp import Browser, find_chromium  # noqa: E402
from web_e2e import FIRST_FRAME, serve  # noqa: E402

FILES = ("tessaro.html", "tessaro.js", "tessaro.wasm", "tessaro.data")
IDLE_S = 5.0


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 7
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

    server = serve(out)
    url = f"http://127.0.0.1:{server.server_address[1]}/tessaro.html"
    firsts, idle = [], []
    for _ in range(loads):
        # A fresh browser and profile each time: nothing cached, no stored progress.
        b = Browser(find_chromium(), 540, 960)
        try:
            b.page("Page.navigate", url=url)
            b.wait_for("the first frame", FIRST_FRAME + " && Module.tessaroFirstFrameMs > 0")
            firsts.append(b.evaluate("Module.tessaroFirstFrameMs"))
            # The menu comes in, then holds still: the CPU the page takes while nothing changes.
            time.sleep(4)
            b.page("Performance.enable")
            t0 = {m["name"]: m["value"] for m in b.page("Performance.getMetrics")["metrics"]}
            time.sleep(IDLE_S)
            t1 = {m["name"]: m["value"] for m in b.page("Performance.getMetrics")["metrics"]}
            idle.append((t1["TaskDuration"] - t0["TaskDuration"]) / IDLE_S * 100)
        finally:
            b.close()
    server.shutdown()
    print(f"first frame    median {statistics.median(firsts):.0f} ms after the page's start "
          f"(min {min(firsts):.0f}, max {max(firsts):.0f}, {loads} loads)")
    print(f"idle main menu median {statistics.median(idle):.2f}% of one core on the page's main thread "
          f"(min {min(idle):.2f}, max {max(idle):.2f})")


if __name__ == "__main__":
    main()
