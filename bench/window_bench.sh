#!/usr/bin/env bash
# Measures the desktop window under Xvfb against Fifteen (sgt-puzzles), as medians of several runs.
#   bench/window_bench.sh [--runs N] [--binary PATH] [--parts start,shuffle,animated,memory,headless] [--keep]
# Per run and subject (Tessaro with each renderer, and Fifteen, interleaved so they share the
# machine's state): exec to window mapped (the X MapNotify) and to the first presented frame (for
# Tessaro the first line of its frame log, for Fifteen the first non-uniform read-back of its window;
# see bench/xmapwait.c), VmRSS/VmHWM and threads 3 s after the exec (Tessaro is on
# its main menu by then), CPU time (utime + stime) over the next 10 s of idling. Then per renderer,
# the 99th-percentile frame work time while level 60, the largest board, shuffles, from the game's
# TESSARO_FRAME_LOG. The animated part (software renderer, Fifteen idling beside it in the same run):
# CPU over 10 s on level 60 with the player idle (the idle hint moves), on its first visit with the
# portal card open, on the tutorial's first
# level with its hand, and over the first 5 s of the level-complete screen (with the frame p99
# there), and the frame p99 while tiles slide on level 60. The memory part: RssAnon and VmRSS after
# 10 levels played in the window, and VmRSS over 1,000 levels headless (its growth per level after
# the first 100). Run by hand; needs Xvfb, gcc with libX11 headers and /usr/games/sgt-fifteen.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=7
# The test command's build, else the one scripts/play.sh makes.
binary=build/tessaro
[ -x "$binary" ] || [ ! -x build-play/tessaro ] || binary=build-play/tessaro
keep=""
parts=start,shuffle,animated,memory,headless
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --parts) parts="$2"; shift 2 ;;
    --keep) keep=1; shift ;;  # leave the raw numbers and frame logs in the temporary folder
    -h|--help) sed -n 2,15p "$0"; exit 0 ;;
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

# Today's calendar gift is taken, so the calendar a first start opens does not cover (and
# animate over) the screens measured.
calendar_taken="pref DailyGiftCollect_Time_Key $(( $(date +%s) - 1483228800 ))"
# The portal and stone cards a player sees on the first level with those parts, already seen:
# the level-60 screens are measured as a returning player sees them (the first visit's card is
# measured on its own below).
cards_seen=$'pref t_portal 1\npref t_stone 1'

# shuffle RENDERER RUN: level 60 built, then shuffled in the window; prints the frame log slice's file.
shuffle_script="$tmp/shuffle.txt"
{
  echo "$calendar_taken"
  echo "$cards_seen"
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

has() { case ",$parts," in *",$1,"*) return 0 ;; *) return 1 ;; esac; }

has start && echo "window start, memory and idle CPU: $runs runs of Tessaro (software, accelerated) and Fifteen..." >&2
has start && for run in $(seq "$runs"); do
  for renderer in software accelerated; do
    rm -rf "$tmp/data" "$tmp/first-frame.log"
    TESSARO_FRAME_LOG="$tmp/first-frame.log" window "$renderer" -f "$tmp/first-frame.log" \
      "$binary" --renderer "$renderer" --data-dir "$tmp/data"
  done
  window fifteen "$fifteen"
  echo "  run $run done" >&2
done

has shuffle && echo "frame times while level 60 shuffles: $runs runs per renderer..." >&2
has shuffle && for run in $(seq "$runs"); do
  for renderer in software accelerated; do
    shuffle "$renderer" "$run" >/dev/null
  done
done

has start && has shuffle && python3 - "$results" "$tmp" "$runs" "$tck" <<'EOF'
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

# ---- animated screens and memory ----

anim="$tmp/anim.txt"
: >"$anim"
lc() { if [ -e "$1" ]; then wc -l <"$1"; else echo 0; fi; }

# scene NAME SCRIPT MARKER SECONDS: runs SCRIPT in a software-renderer window; from the first line
# of its output holding MARKER, measures CPU over SECONDS and notes the frame-log slice and memory.
measure() {
  local name="$1" script="$2" marker="$3" secs="$4" run="$5" out="$tmp/$1-$5.out" log="$tmp/$1-$5.frames" pid c0 c1 f0 f1
  rm -rf "$tmp/data" "$log"
  TESSARO_FRAME_LOG="$log" "$binary" --renderer software --data-dir "$tmp/data" --seed "$run" --script "$script" \
    >"$out" 2>>"$tmp/$name.stderr" &
  pid=$!
  local deadline=$(( $(date +%s) + 300 ))
  while [ "$(date +%s)" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
    grep -q -- "$marker" "$out" 2>/dev/null && break
    sleep 0.02
  done
  grep -q -- "$marker" "$out" || { echo "$name: never reached $marker" >&2; kill "$pid"; wait "$pid" 2>/dev/null; return 1; }
  c0=$(cpu_ticks "$pid"); f0=$(lc "$log")
  sleep "$secs"
  kill -0 "$pid" 2>/dev/null || { echo "$name: the game ended early (see $tmp/$name.stderr)" >&2; return 1; }
  c1=$(cpu_ticks "$pid"); f1=$(lc "$log")
  echo "$name $run $(( c1 - c0 )) $secs $f0 $f1 $(status_kb "$pid" RssAnon) $(status_kb "$pid" VmRSS) $log" >>"$anim"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
}

fifteen_idle() {  # Fifteen beside the game, idle for 10 s on its start screen
  local pid c0 c1 line
  line=$("$tmp/xmapwait" -t 20 "$fifteen" 2>>"$tmp/fifteen.stderr") || return 0
  read -r pid _ _ <<<"$line"
  sleep 2
  c0=$(cpu_ticks "$pid"); sleep 10; c1=$(cpu_ticks "$pid")
  echo "fifteen $1 $(( c1 - c0 )) 10 0 0 $(status_kb "$pid" RssAnon) $(status_kb "$pid" VmRSS) -" >>"$anim"
  stop "$pid"
}

level60='
pref M_Tutorial_Key 1
pref unlockedLevel 61
wait 2.5
call GameController.BtnStartLevel 60 0
frames 150
press InitializeLevel.Shuffle
wait 5'
open60="$calendar_taken
$cards_seen$level60"
tutorial="$calendar_taken"'
pref M_Tutorial_Key 0
wait 2.5
press GameController.BtnPlay
frames 150
press InitializeLevel.Shuffle
frames 120'
printf '%s\ndump\nwait 30\nquit\n' "$open60" >"$tmp/idle60.txt"
# The first visit: the portal card stays open over the board.
printf '%s\ndump\nwait 30\nquit\n' "$calendar_taken$level60" >"$tmp/card60.txt"
printf '%s\ndump\nwait 30\nquit\n' "$tutorial" >"$tmp/tutorial.txt"
{
  printf '%s\ntap-tile 1\nwait 1.5\n' "$tutorial"
  for _ in $(seq 60); do echo "frames 3"; echo "dump"; done
  echo "wait 30"; echo quit
} >"$tmp/complete.txt"
{
  printf '%s\ndump\n' "$open60"
  # Every label is tapped in turn: those beside the hole slide, the rest stay.
  # (level 60 has 24 tiles)
  for round in 1 2 3 4 5; do for n in $(seq 1 24); do echo "tap-tile $n"; echo "frames 8"; done; done
  echo "wait 30"; echo quit
} >"$tmp/slide60.txt"
{
  echo "$calendar_taken"; echo "pref M_Tutorial_Key 1"; echo "pref unlockedLevel 61"; echo "wait 2.5"
  for n in $(seq 1 10); do
    printf 'call GameController.BtnStartLevel %s 0\nframes 150\npress InitializeLevel.Shuffle\nwait 3\n' "$n"
    printf 'call GameController.SkipLevelAction\nwait 3\n'
  done
  echo dump; echo "wait 30"; echo quit
} >"$tmp/ten.txt"

if has animated; then
  echo "animated screens: $runs runs (software renderer, Fifteen idling beside)..." >&2
  for run in $(seq "$runs"); do
    measure idle60 "$tmp/idle60.txt" '"frame"' 10 "$run" || true
    measure card60 "$tmp/card60.txt" '"frame"' 10 "$run" || true
    measure tutorial "$tmp/tutorial.txt" '"frame"' 10 "$run" || true
    measure complete "$tmp/complete.txt" 'LEVEL_COMPLETE' 5 "$run" || true
    measure slide60 "$tmp/slide60.txt" '"frame"' 10 "$run" || true
    fifteen_idle "$run"
    echo "  run $run done" >&2
  done
fi

headless="$tmp/headless.txt"
: >"$headless"
if has memory; then
  echo "memory: $runs runs of 10 levels in the window..." >&2
  for run in $(seq "$runs"); do measure ten "$tmp/ten.txt" '"frame"' 0.5 "$run" || true; done
fi
if has headless; then
  echo "memory: 1,000 levels headless..." >&2
  {
    echo "$calendar_taken"; echo "pref M_Tutorial_Key 1"; echo "pref unlockedLevel 61"; echo "wait 2.5"
    for n in $(seq 0 999); do
      printf 'call GameController.BtnStartLevel %s 0\nframes 150\ncall InitializeLevel.Shuffle\nwait 3\n' $(( n % 60 + 1 ))
      printf 'call GameController.SkipLevelAction\nwait 3\n'
      [ $(( (n + 1) % 50 )) -eq 0 ] && echo "dump"
    done
    echo "frames 30"; echo quit  # time for the last reading
  } >"$tmp/thousand.txt"
  rm -rf "$tmp/data"
  "$binary" --headless --data-dir "$tmp/data" --seed 1 --script "$tmp/thousand.txt" >"$tmp/thousand.out" 2>>"$tmp/thousand.stderr" &
  hpid=$!
  seen=0
  while kill -0 "$hpid" 2>/dev/null; do
    n=$(grep -c '"frame"' "$tmp/thousand.out" 2>/dev/null || true)
    if [ "${n:-0}" -gt "$seen" ]; then
      rss=$(status_kb "$hpid" VmRSS 2>/dev/null || true); anon=$(status_kb "$hpid" RssAnon 2>/dev/null || true)
      [ -n "$rss" ] && [ -n "$anon" ] && { seen=$n; echo "$(( n * 50 )) $rss $anon" >>"$headless"; }
    fi
    sleep 0.05
  done
  wait "$hpid" || echo "the headless run failed (see $tmp/thousand.stderr)" >&2
fi

python3 - "$anim" "$headless" "$tck" <<'PYEOF'
import statistics, sys
anim, headless, tck = sys.argv[1], sys.argv[2], int(sys.argv[3])
rows = {}
for line in open(anim):
    name, run, ticks, secs, f0, f1, anon, rss, log = line.split()
    rows.setdefault(name, []).append((int(ticks), float(secs), int(f0), int(f1), float(anon or 0), float(rss or 0), log))
def p99(v):
    s = sorted(v)
    return s[min(len(s) - 1, int(round(0.99 * (len(s) - 1))))] if s else float("nan")
def show(label, vals, goal=""):
    if not vals:
        return
    print(f"{label:44}{statistics.median(vals):9.2f}   range {min(vals):.2f}-{max(vals):.2f} (n={len(vals)}){'  ' + goal if goal else ''}")
def cpu(name):
    return [100.0 * t / tck / s for t, s, *_ in rows.get(name, [])]
def frames(name):
    out = []
    for t, s, f0, f1, a, r, log in rows.get(name, []):
        work = [int(l) / 1000.0 for l in open(log).read().split()[f0:f1]]
        if work: out.append(p99(work))
    return out
if rows:
    print("\nanimated screens and memory under Xvfb, software renderer: medians with ranges")
    show("level 60 idle, CPU over 10 s (% core)", cpu("idle60"), "goal <= 3")
    show("level 60 first visit, card open (% core)", cpu("card60"))
    show("tutorial hand, CPU over 10 s (% core)", cpu("tutorial"), "goal <= 3")
    show("level complete, CPU over first 5 s (% core)", cpu("complete"), "goal <= 15")
    show("level complete, frame p99 (ms)", frames("complete"), "goal <= 8")
    show("level 60 tiles sliding, frame p99 (ms)", frames("slide60"), "goal <= 4")
    show("level 60 tiles sliding, CPU over 10 s (% core)", cpu("slide60"))
    show("Fifteen idle, CPU over 10 s (% core)", cpu("fifteen"))
    show("RssAnon after 10 levels (MB)", [a / 1024 for *_, a, r, l in rows.get("ten", [])], "goal <= 12")
    show("VmRSS after 10 levels (MB)", [r / 1024 for *_, a, r, l in rows.get("ten", [])])
    show("Fifteen RssAnon (MB)", [a / 1024 for *_, a, r, l in rows.get("fifteen", [])])
    show("Fifteen VmRSS (MB)", [r / 1024 for *_, a, r, l in rows.get("fifteen", [])])
pts = [tuple(map(float, l.split())) for l in open(headless) if l.strip()]
if pts:
    # The growth is the least-squares slope over the levels after the first 200 (a warm-up in
    # which the store's cache fills); a flat run shows a few bytes either way.
    tail = [p for p in pts if p[0] > 200] or pts
    def slope(i):
        n = len(tail)
        mx = sum(p[0] for p in tail) / n
        my = sum(p[i] for p in tail) / n
        den = sum((p[0] - mx) ** 2 for p in tail)
        return sum((p[0] - mx) * (p[i] - my) for p in tail) / den * 1024 if den else float("nan")
    at = lambda lvl: next((p for p in pts if p[0] >= lvl), pts[-1])
    print(f"\nheadless {int(pts[-1][0])} levels: VmRSS {at(100)[1]/1024:.1f} MB at level {int(at(100)[0])},"
          f" {at(500)[1]/1024:.1f} MB at {int(at(500)[0])}, {pts[-1][1]/1024:.1f} MB at {int(pts[-1][0])};"
          f" growth after level 200: {slope(1):.0f} bytes a level (RssAnon {slope(2):.0f})")
PYEOF
