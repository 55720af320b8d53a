#!/usr/bin/env bash
# Measures the desktop window under Xvfb against Fifteen (sgt-puzzles), as medians of several runs.
#   bench/window_bench.sh [--runs N] [--binary PATH] [--keep]
# Per run and subject (Tessaro with each renderer, and Fifteen, interleaved so they share the
# machine's state): exec to window mapped (the X MapNotify) and to the first presented frame (for
# Tessaro the first line of its frame log, for Fifteen the first non-uniform read-back of its window;
# see bench/xmapwait.c), VmRSS/VmHWM and threads 3 s after the exec (Tessaro is on
# its main menu by then), CPU time (utime + stime) over the next 10 s of idling. Then per renderer,
# the 99th-percentile frame work time while level 60, the largest board, shuffles, from the game's
# TESSARO_FRAME_LOG. Run by hand; needs Xvfb, gcc with libX11 headers and /usr/games/sgt-fifteen.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=7
binary=build/tessaro
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --keep) keep=1; shift ;;  # leave the raw numbers and frame logs in the temporary folder
    -h|--help) sed -n 2,9p "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
fifteen=/usr/games/sgt-fifteen
for need in Xvfb gcc python3; do
  command -v "$need" >/dev/null || { echo "$need is missing (scripts/install-deps.sh --bench installs it)" >&2; exit 1; }
done
[ -x "$binary" ] || { echo "no game binary at $binary" >&2; exit 1; }
[ -x "$fifteen" ] || { echo "$fifteen is missing (scripts/install-deps.sh --bench installs it)" >&2; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

tmp=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  if [ -n "$keep" ]; then echo "raw results kept in $tmp" >&2; else rm -rf "$tmp"; fi
}
trap cleanup EXIT
gcc -O2 -Wall -o "$tmp/xmapwait" bench/xmapwait.c -lX11

display=""
for n in $(seq 91 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1280x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

tck=$(getconf CLK_TCK)
results="$tmp/results.txt"
: >"$results"

cpu_ticks() {  # utime + stime of a process; the name field may hold spaces, so count after its ')'
  local rest
  rest=$(sed 's/.*) //' "/proc/$1/stat")
  set -- $rest
  echo $(( ${12} + ${13} ))
}

status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

stop() {  # SIGTERM, then SIGKILL if it lingers; the process is xmapwait's orphan, not our child
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}

# window NAME [-f FRAME_LOG] COMMAND...: one measured start, appended to the results as a line of numbers.
window() {
  local name="$1" line pid map frame start rss hwm threads c0 c1
  shift
  start=$(date +%s%N)
  line=$("$tmp/xmapwait" -t 20 "$@" 2>>"$tmp/$name.stderr") || { echo "$name: no window (see its output below)" >&2; cat "$tmp/$name.stderr" >&2; exit 1; }
  read -r pid map frame <<<"$line"
  sleep "$(awk -v s="$start" -v n="$(date +%s%N)" 'BEGIN { d = 3 - (n - s) / 1e9; print (d > 0 ? d : 0) }')"
  rss=$(status_kb "$pid" VmRSS)
  hwm=$(status_kb "$pid" VmHWM)
  threads=$(status_kb "$pid" Threads)
  c0=$(cpu_ticks "$pid")
  sleep 10
  c1=$(cpu_ticks "$pid")
  stop "$pid"
  echo "$name $map $frame $rss $hwm $threads $(( c1 - c0 ))" >>"$results"
}

# shuffle RENDERER RUN: level 60 built, then shuffled in the window; prints the frame log slice's file.
shuffle_script="$tmp/shuffle.txt"
{
  echo "pref M_Tutorial_Key 1"
  echo "pref unlockedLevel 61"
  echo "wait 2.5"
  echo "call GameController.BtnStartLevel 60 0"
  echo "frames 300"
  echo "dump"
  echo "press InitializeLevel.Shuffle"
  for _ in $(seq 50); do echo "frames 5"; echo "dump"; done
  echo "quit"
} >"$shuffle_script"

shuffle() {
  local renderer="$1" run="$2" log="$tmp/frames-$1-$2.log"
  rm -rf "$tmp/data"
  TESSARO_FRAME_LOG="$log" "$binary" --renderer "$renderer" --data-dir "$tmp/data" --seed "$run" \
    --script "$shuffle_script" >"$tmp/shuffle-$renderer-$run.json" 2>>"$tmp/shuffle.stderr"
  echo "$log"
}

echo "window start, memory and idle CPU: $runs runs of Tessaro (software, accelerated) and Fifteen..." >&2
for run in $(seq "$runs"); do
  for renderer in software accelerated; do
    rm -rf "$tmp/data" "$tmp/first-frame.log"
    TESSARO_FRAME_LOG="$tmp/first-frame.log" window "$renderer" -f "$tmp/first-frame.log" \
      "$binary" --renderer "$renderer" --data-dir "$tmp/data"
  done
  window fifteen "$fifteen"
  echo "  run $run done" >&2
done

echo "frame times while level 60 shuffles: $runs runs per renderer..." >&2
for run in $(seq "$runs"); do
  for renderer in software accelerated; do
    shuffle "$renderer" "$run" >/dev/null
  done
done

python3 - "$results" "$tmp" "$runs" "$tck" <<'EOF'
import json, os, statistics, sys

results, tmp, runs, tck = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
rows = {}
for line in open(results):
    name, *vals = line.split()
    rows.setdefault(name, []).append([float(v) for v in vals])

def med(name, i, scale=1.0):
    vals = [r[i] for r in rows.get(name, []) if r[i] >= 0]
    return statistics.median(vals) * scale if vals else float("nan")

def p99(values):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(0.99 * (len(s) - 1))))]

# Frame log line k is the k-th frame the window stepped; the dump's frame counter names the
# same frames, so the shuffle is the slice from the press to the first dump that is ready.
frame_p99, frame_max, frame_count = {}, {}, {}
for renderer in ("software", "accelerated"):
    per_run, maxima, counts = [], [], []
    for run in range(1, runs + 1):
        dumps = [json.loads(l) for l in open(os.path.join(tmp, f"shuffle-{renderer}-{run}.json")) if l.startswith("{")]
        log = [int(l) for l in open(os.path.join(tmp, f"frames-{renderer}-{run}.log"))]
        if not dumps or not any(d["isReady"] for d in dumps[1:]):
            print(f"{renderer} run {run}: the shuffle did not finish", file=sys.stderr)
            continue
        first = dumps[0]["frame"]
        last = next(d["frame"] for d in dumps[1:] if d["isReady"])
        offset = len(log) - dumps[-1]["frame"]  # frames stepped before the engine counted any
        work = log[first + offset:last + offset]
        per_run.append(p99(work) / 1000.0)
        maxima.append(max(work) / 1000.0)
        counts.append(len(work))
    frame_p99[renderer] = statistics.median(per_run) if per_run else float("nan")
    frame_max[renderer] = statistics.median(maxima) if maxima else float("nan")
    frame_count[renderer] = statistics.median(counts) if counts else 0

cpu = lambda n: med(n, 5, 100.0 / tck / 10.0)
metrics = [
    ("window mapped (ms)", lambda n: med(n, 0), "at most 1/2 of Fifteen", lambda v, f: v <= f / 2),
    ("first frame presented (ms)", lambda n: med(n, 1), "", None),
    ("VmRSS after 3 s (MB)", lambda n: med(n, 2, 1 / 1024), "at most 1/3 of Fifteen", lambda v, f: v <= f / 3),
    ("VmHWM after 3 s (MB)", lambda n: med(n, 3, 1 / 1024), "", None),
    ("threads", lambda n: med(n, 4), "", None),
    ("idle CPU over 10 s (% core)", cpu, "under 1 %", lambda v, f: v < 1.0),
]
print(f"\nmedians of {runs} runs under Xvfb ({os.uname().nodename}); ratios are Tessaro / Fifteen\n")
head = f"{'':30}{'software':>10}{'accel.':>10}{'Fifteen':>10}{'sw/15':>8}{'acc/15':>8}  goal"
print(head)
print("-" * len(head))
for label, get, goal, ok in metrics:
    sw, acc, ff = get("software"), get("accelerated"), get("fifteen")
    ratio = lambda v: f"{v / ff:8.2f}" if ff == ff and ff > 0 else f"{'-':>8}"
    verdict = ""
    if ok:
        verdict = f"  {goal}: software {'met' if ok(sw, ff) else 'MISSED'}, accelerated {'met' if ok(acc, ff) else 'MISSED'}"
    print(f"{label:30}{sw:10.1f}{acc:10.1f}{ff:10.1f}{ratio(sw)}{ratio(acc)}{verdict}")
sw, acc = frame_p99["software"], frame_p99["accelerated"]
print(f"{'frame p99, level 60 shuffle (ms)':30}{sw:10.2f}{acc:10.2f}{'-':>10}{'-':>8}{'-':>8}  under 4 ms: "
      f"software {'met' if sw < 4 else 'MISSED'}, accelerated {'met' if acc < 4 else 'MISSED'}")
print(f"{'frame max, level 60 shuffle (ms)':30}{frame_max['software']:10.2f}{frame_max['accelerated']:10.2f}")
print(f"\n(frames per shuffle: software {frame_count['software']:.0f}, accelerated {frame_count['accelerated']:.0f};"
      f" CPU resolution {1000 // tck} ms, i.e. {100.0 / tck / 10.0:.1f} % over 10 s)")
EOF
