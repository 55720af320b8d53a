#!/usr/bin/env bash
# Measures what a player of the desktop window gets, under Xvfb, as medians of several runs.
#   bench/window_bench.sh [--runs N] [--binary PATH] [--parts start,shuffle,animated,memory,headless] [--keep]
# Only Tessaro is measured. Every CPU figure is the game's beside the X server's over the same
# seconds (nothing else draws on this server), as "game + server". Idle screens come from
# unscripted runs: the data folder is prepared by a headless run, then the game starts without a
# script and is driven with the window system's keys and pointer (xdotool); a scripted window
# steps at 60 Hz and never idles. Animated screens (the level-complete screen, tiles sliding, the
# shuffle) are scripted. Each measured run checks at its end that it did what it measures (moves
# made, screen reached, searches answered) and the script exits 1 naming every run that did not.
#   start:    exec to window mapped (the X MapNotify) and to the first frame presented (the first
#             line of TESSARO_FRAME_LOG, see bench/xmapwait.c), VmRSS/VmHWM and threads 3 s after
#             the exec, for each renderer; CPU over 10 s with the first start's calendar open, and
#             on the main menu with the day's gift taken (unscripted).
#   shuffle:  frame p99 while level 60, the largest board, shuffles, for each renderer, over several
#             shuffles (at least 1,000 frames), with the count and the longest frame.
#   animated: software renderer; CPU on level 60 idle, on its first visit with the portal card open
#             and on the tutorial's first level with its hand (all unscripted); CPU over the first
#             5 s of the level-complete screen and its frame p99 over six completions (no adverts); frame p99
#             and CPU while tiles slide on level 60.
#   memory:   RssAnon and VmRSS in the window after levels 1-10 and after level 60, each board's
#             par search run to its end (the runner's search line), as a player's window runs them.
#   headless: VmRSS after levels 1-60 with their searches, then over 1,000 levels in all (its
#             growth per level after the first 200).
# Run by hand; needs Xvfb, xdotool and gcc with the libX11 headers (scripts/install-deps.sh --bench).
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
    --keep) keep=1; shift ;;  # leave the raw numbers, scripts and frame logs in the temporary folder
    -h|--help) sed -n 2,25p "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
for need in Xvfb xdotool gcc python3; do
  command -v "$need" >/dev/null || { echo "$need is missing (scripts/install-deps.sh --bench installs it)" >&2; exit 1; }
done
[ -x "$binary" ] || { echo "no game binary at $binary" >&2; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

tmp=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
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
results="$tmp/results.txt"    # one line per measured run, read by the report at the end
failures="$tmp/failures.txt"  # one line per run that did not do what it measures
: >"$results"
: >"$failures"

cpu_ticks() {  # utime + stime of a process; the name field may hold spaces, so count after its ')'
  local rest
  rest=$(sed 's/.*) //' "/proc/$1/stat")
  set -- $rest
  echo $(( ${12} + ${13} ))
}

status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
lc() { if [ -e "$1" ]; then wc -l <"$1"; else echo 0; fi; }
fail() { echo "FAILED: $*" | tee -a "$failures" >&2; }

stop() {  # SIGTERM (the game quits as from its window's close), then SIGKILL if it lingers
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}

# check NAME FILE PYTHON MESSAGE: PYTHON, an expression over `d` (the last dump in FILE, a dict)
# and `dumps` (all of them), must hold; otherwise the run is noted as failed with MESSAGE.
check() {
  python3 - "$2" "$3" <<'EOF' || fail "$1: $4 (output in $2)"
import json, sys
dumps = [json.loads(l) for l in open(sys.argv[1]) if l.startswith('{"frame"')]
d = dumps[-1] if dumps else {}
sys.exit(0 if dumps and eval(sys.argv[2]) else 1)
EOF
}

# headless FOLDER SCRIPT OUT: a headless run on a data folder, its dumps in OUT.
headless() {
  "$binary" --headless --data-dir "$1" --seed 1 --script "$2" >"$3" 2>>"$tmp/headless.stderr" ||
    fail "headless run of $2 on $1 ended with an error (see $tmp/headless.stderr)"
}

# tabs_to FOLDER OPERATION: how many Tab keys put the focus ring on the main menu's button bound to
# OPERATION when this folder starts (probed headless; -1 when none does).
tabs_to() {
  { echo "wait 2.5"; for _ in $(seq 12); do echo "key tab"; echo "dump"; done; echo quit; } >"$tmp/probe.txt"
  headless "$1" "$tmp/probe.txt" "$tmp/probe.out"
  python3 - "$tmp/probe.out" "$2" <<'EOF'
import json, sys
for i, l in enumerate(open(sys.argv[1])):
    f = json.loads(l).get("focus")
    if f and f["operation"] == sys.argv[2]:
        print(i + 1); break
else:
    print(-1)
EOF
}

today="$(( $(date +%s) - 1483228800 ))"
calendar_taken="pref DailyGiftCollect_Time_Key $today"
cards_seen=$'pref t_portal 1\npref t_stone 1'
returning="$calendar_taken
pref M_Tutorial_Key 1
pref bulbtutorial_Key 1
pref unlockedLevel 61
wait 2.5"

# sample NAME RUN PID SECONDS LOG: CPU of the game and of the X server, frames logged, memory.
sample() {
  local name="$1" run="$2" pid="$3" secs="$4" log="$5" c0 x0 c1 x1 f0 f1 anon rss hwm
  c0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb"); f0=$(lc "$log")
  sleep "$secs"
  kill -0 "$pid" 2>/dev/null || { fail "$name run $run: the game ended while measured"; return 1; }
  c1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb"); f1=$(lc "$log")
  anon=$(status_kb "$pid" RssAnon); rss=$(status_kb "$pid" VmRSS); hwm=$(status_kb "$pid" VmHWM)
  echo "cpu $name $run $(( c1 - c0 )) $(( x1 - x0 )) $secs $f0 $f1 $anon $rss $hwm $log" >>"$results"
}

# window NAME RUN FOLDER [RENDERER]: an unscripted start of the game on FOLDER; prints its pid and
# notes the map and first-frame times and the memory 3 s after the exec.
window() {
  local name="$1" run="$2" folder="$3" renderer="${4:-software}" log="$tmp/$1-$2.frames" start line pid map frame
  rm -f "$log"
  start=$(date +%s%N)
  line=$(TESSARO_FRAME_LOG="$log" "$tmp/xmapwait" -t 20 -f "$log" "$binary" --renderer "$renderer" --data-dir "$folder" \
         2>>"$tmp/$name.stderr") || { fail "$name run $run: no window (see $tmp/$name.stderr)"; return 1; }
  read -r pid map frame <<<"$line"
  game=$pid
  sleep "$(awk -v s="$start" -v n="$(date +%s%N)" 'BEGIN { d = 3 - (n - s) / 1e9; print (d > 0 ? d : 0) }')"
  echo "start $name $run $map $frame $(status_kb "$pid" VmRSS) $(status_kb "$pid" VmHWM) $(status_kb "$pid" Threads)" >>"$results"
  echo "$pid"
}

# keys PID KEY...: keys to the game's window, the pointer resting over it (without a window
# manager the keyboard goes to the window under the pointer).
keys() {
  local wid
  wid=$(xdotool search --pid "$1" 2>/dev/null | tail -1)
  [ -n "$wid" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + HEIGHT / 2 ))
  shift
  for k in "$@"; do
    if [ "$k" = click ]; then xdotool click 1; else xdotool key "$k"; fi
    sleep 0.3
  done
}

events_of() { if [ -e "$1/analytics-events.jsonl" ]; then wc -l <"$1/analytics-events.jsonl"; else echo 0; fi; }
# started_level FOLDER LINES LEVEL: the analytics lines after the first LINES show a level starting
# (LEVEL, unless empty: the tutorial's board logs no number).
started_level() {
  local new
  new=$(tail -n +"$(( $2 + 1 ))" "$1/analytics-events.jsonl" 2>/dev/null)
  grep -q '"name":"playing_level"' <<<"$new" && { [ -z "$3" ] || grep -q "\"Event_Level_Num\",\"value\":\"$3\"" <<<"$new"; }
}

has() { case ",$parts," in *",$1,"*) return 0 ;; *) return 1 ;; esac; }

# ---- start: the first start (its calendar open) and the main menu with the day's gift taken ----
if has start; then
  echo "start, memory and idle CPU: $runs runs of each renderer..." >&2
  printf 'wait 2.5\npress DailyGifts.GetYourGiftBtn 1\nwait 3\npress DailyGifts.CloseDailyGiftPanel\nwait 1\ndump\nquit\n' >"$tmp/gift.txt"
  printf 'wait 2.5\ndump\nquit\n' >"$tmp/look.txt"
  for run in $(seq "$runs"); do
    for renderer in software accelerated; do
      f="$tmp/data-first"; rm -rf "$f"
      if pid=$(window "calendar-$renderer" "$run" "$f" "$renderer"); then
        sample "calendar-$renderer" "$run" "$pid" 10 "$tmp/calendar-$renderer-$run.frames" || true
        stop "$pid"
        # A start of this folder opens the calendar with the first day due: what was measured.
        headless "$f" "$tmp/look.txt" "$tmp/calendar-$renderer-$run.out"
        check "calendar-$renderer run $run" "$tmp/calendar-$renderer-$run.out" \
          '"dailyGifts" in d["shown"] and d["gifts"]["GiftIsReady"]' "the start did not open the calendar"
      fi
      f="$tmp/data-menu"; rm -rf "$f"
      headless "$f" "$tmp/gift.txt" "$tmp/menu-$renderer-$run.prep"
      check "menu-$renderer run $run" "$tmp/menu-$renderer-$run.prep" \
        'd["shown"] == ["mainMenu"] and not d["gifts"]["GiftIsReady"]' "the day's gift was not taken"
      if pid=$(window "menu-$renderer" "$run" "$f" "$renderer"); then
        sample "menu-$renderer" "$run" "$pid" 10 "$tmp/menu-$renderer-$run.frames" || true
        stop "$pid"
        headless "$f" "$tmp/look.txt" "$tmp/menu-$renderer-$run.out"
        check "menu-$renderer run $run" "$tmp/menu-$renderer-$run.out" \
          'd["menu"] == "MAIN" and "dailyGifts" not in d["shown"]' "the start did not show the main menu alone"
      fi
    done
    echo "  run $run done" >&2
  done
fi

# ---- shuffle: level 60 shuffled again and again, each shuffle's frames from the press to ready ----
shuffles=9  # about 120 frames each
shuffle_script="$tmp/shuffle.txt"
{
  echo "$returning"; echo "$cards_seen"
  for _ in $(seq "$shuffles"); do
    echo "call GameController.BtnStartLevel 60 0"
    echo "frames 150"
    echo "dump"
    echo "press InitializeLevel.Shuffle"
    for _ in $(seq 40); do echo "frames 5"; echo "dump"; done
  done
  echo "quit"
} >"$shuffle_script"
if has shuffle; then
  echo "frame times while level 60 shuffles: $runs runs per renderer, $shuffles shuffles each..." >&2
  for run in $(seq "$runs"); do
    for renderer in software accelerated; do
      rm -rf "$tmp/data"
      log="$tmp/shuffle-$renderer-$run.frames"
      TESSARO_FRAME_LOG="$log" "$binary" --renderer "$renderer" --data-dir "$tmp/data" --seed "$run" \
        --script "$shuffle_script" >"$tmp/shuffle-$renderer-$run.out" 2>>"$tmp/shuffle.stderr" ||
        fail "shuffle-$renderer run $run: the run ended with an error"
      echo "slices shuffle-$renderer $run $tmp/shuffle-$renderer-$run.out $log" >>"$results"
    done
  done
fi

# ---- animated screens ----
# measure NAME RUN SCRIPT MARKER SECONDS [FOLDER]: a scripted software window; from the first line
# of its output holding MARKER, CPU over SECONDS; the run then goes on to its script's end.
measure() {
  local name="$1" run="$2" script="$3" marker="$4" secs="$5" folder="${6:-$tmp/data}" out="$tmp/$1-$2.out" log="$tmp/$1-$2.frames" pid
  [ -n "${6:-}" ] || rm -rf "$folder"
  rm -f "$log"
  TESSARO_FRAME_LOG="$log" "$binary" --renderer software --ads "${ads:-house}" --data-dir "$folder" --seed "$run" \
    --script "$script" >"$out" 2>>"$tmp/$name.stderr" &
  pid=$!
  game=$pid
  local deadline=$(( $(date +%s) + 300 ))
  while [ "$(date +%s)" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
    grep -q -- "$marker" "$out" 2>/dev/null && break
    sleep 0.02
  done
  if ! grep -q -- "$marker" "$out"; then
    fail "$name run $run: never reached $marker"; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; return 1
  fi
  sample "$name" "$run" "$pid" "$secs" "$log" || true
  wait "$pid" || fail "$name run $run: the run ended with an error (see $tmp/$name.stderr)"
  echo "slices $name $run $out $log" >>"$results"
}

# unscripted NAME RUN FOLDER LEVEL KEY...: the game started on FOLDER without a script, given KEYs
# (a Tab count from tabs_to, Return, a click), then idle for 10 s; the level must have started.
unscripted() {
  local name="$1" run="$2" folder="$3" level="$4" before pid
  shift 4
  before=$(events_of "$folder")
  pid=$(window "$name" "$run" "$folder") || return 0
  keys "$pid" "$@" || fail "$name run $run: no window to give the keys to"
  sleep 3  # the board builds (and shuffles) and settles
  sample "$name" "$run" "$pid" 10 "$tmp/$name-$run.frames" || true
  stop "$pid"
  started_level "$folder" "$before" "$level" || fail "$name run $run: level $level never started"
}

tab_keys() { local n; n=$(tabs_to "$1" "$2"); [ "$n" -gt 0 ] || { fail "no button bound to $2 on $1's main menu"; n=0; }
             for _ in $(seq "$n"); do echo Tab; done; echo Return; }

# Level 60 played once and left: its board is kept, and the main menu's continue button puts it back.
# The returning player has seen the cards; the bulb's explanation is dismissed as a player does.
prep60() {
  {
    echo "$calendar_taken"; echo "pref M_Tutorial_Key 1"; echo "pref unlockedLevel 61"
    [ "$2" = seen ] && echo "$cards_seen" && echo "pref bulbtutorial_Key 1"
    echo "wait 2.5"; echo "call GameController.BtnStartLevel 60 0"; echo "frames 150"
    echo "press InitializeLevel.Shuffle"; echo "wait 5"; echo "dump"; echo "quit"
  } >"$tmp/prep60.txt"
  rm -rf "$1"
  headless "$1" "$tmp/prep60.txt" "$tmp/prep60.out"
  check "prep60" "$tmp/prep60.out" 'd["isReady"] and d["continue"] is not None' "level 60 was not left ready to continue"
}

complete="$tmp/complete.txt"
slide="$tmp/slide60.txt"
make_animated_scripts() {  # RUN: the run's seed decides the shuffles, so the solutions are found per run
  local run="$1" level taps
  # Levels 2-6 solved in the fewest slides: the solution of each board is asked of a headless run of
  # the same seed, which plays exactly as the window will.
  { echo "$returning"; echo "$cards_seen"; } >"$complete"
  for level in 2 3 4 5 6 7; do
    printf 'call GameController.BtnStartLevel %s 0\nframes 150\npress InitializeLevel.Shuffle\nwait 3\n' "$level" >>"$complete"
    { cat "$complete"; echo solve; echo quit; } >"$tmp/solve.txt"
    rm -rf "$tmp/data"
    "$binary" --headless --ads off --data-dir "$tmp/data" --seed "$run" --script "$tmp/solve.txt" >"$tmp/solve.out" 2>>"$tmp/headless.stderr" || true
    taps=$(python3 -c 'import json,sys; print(" ".join(json.loads(sys.stdin.readlines()[-1])["taps"] or []))' <"$tmp/solve.out" 2>/dev/null || true)
    for t in $taps; do printf 'tap-tile %s\nframes 20\n' "$t" >>"$complete"; done
    # The screen's first 5 s, a dump every 3 frames; then on to the next level.
    for _ in $(seq 100); do echo "frames 3"; echo "dump"; done >>"$complete"
  done
  echo quit >>"$complete"
  # Tiles slide on level 60: a new player's bulb explanation is dismissed first (it holds every slide),
  # then the keys slide the tile beside the hole in a random direction, never straight back.
  {
    echo "$calendar_taken"; echo "$cards_seen"; echo "pref M_Tutorial_Key 1"; echo "pref unlockedLevel 61"; echo "wait 2.5"
    echo "call GameController.BtnStartLevel 60 0"; echo "frames 150"; echo "press InitializeLevel.Shuffle"; echo "wait 5"
    echo "press InitializeLevel.HideTiles"; echo "frames 30"; echo "press InitializeLevel.ShowTiles"; echo "frames 30"
    echo "dump"
    # In the list below the key opposite to the n-th is the ((n + 2) % 6 + 1)-th.
    awk -v seed="$run" 'BEGIN { srand(seed); split("kp7 kp9 kp6 kp3 kp1 kp4", k, " "); last = 0
      for (i = 0; i < 200; i++) {
        do n = int(rand() * 6) + 1; while (last && n == (last + 2) % 6 + 1)
        print "key " k[n]; print "frames 8"; last = n } }'
    echo "dump"; echo quit
  } >"$slide"
}

if has animated; then
  echo "animated screens: $runs runs (software renderer)..." >&2
  for run in $(seq "$runs"); do
    f="$tmp/data-60"
    prep60 "$f" seen
    unscripted idle60 "$run" "$f" 60 $(tab_keys "$f" GameController.BtnContinue)
    prep60 "$f" new
    unscripted card60 "$run" "$f" 60 $(tab_keys "$f" GameController.BtnContinue)
    f="$tmp/data-tutorial"; rm -rf "$f"
    printf '%s\npref M_Tutorial_Key 0\nwait 2.5\nquit\n' "$calendar_taken" >"$tmp/prep-tutorial.txt"
    headless "$f" "$tmp/prep-tutorial.txt" /dev/null
    # Play, then a tap on the board starts the tutorial's shuffle.
    unscripted tutorial "$run" "$f" "" $(tab_keys "$f" GameController.BtnPlay) click
    make_animated_scripts "$run"
    # No advert: a card over the next level would hold its taps.
    if ads=off measure complete "$run" "$complete" LEVEL_COMPLETE 5; then
      check "complete run $run" "$tmp/complete-$run.out" \
        'sum(1 for a, b in zip(dumps, dumps[1:]) if a["menu"] != "LEVEL_COMPLETE" and b["menu"] == "LEVEL_COMPLETE") == 6' \
        "not all six levels reached the level-complete screen"
    fi
    if measure slide60 "$run" "$slide" '"frame"' 10; then
      check "slide60 run $run" "$tmp/slide60-$run.out" \
        'len(dumps) == 2 and dumps[0]["MoveCount"] == 0 and "bulbTutorialLine" not in dumps[0]["shown"] and d["MoveCount"] >= 60' \
        "fewer than 60 tiles slid"
    fi
    echo "  run $run done" >&2
  done
fi

# ---- memory with the searches a player's board starts ----
if has memory; then
  echo "memory: $runs runs of levels 1-10 and of level 60 in the window, each searched..." >&2
  {
    echo "$returning"
    for n in $(seq 1 10); do
      printf 'call GameController.BtnStartLevel %s 0\nframes 150\npress InitializeLevel.Shuffle\nwait 3\nsearch 60\ndump\n' "$n"
      printf 'call GameController.SkipLevelAction\nwait 3\n'
    done
    echo "solve"; echo "wait 2"; echo quit  # the reading is taken 0.5 s after the solve line
  } >"$tmp/ten.txt"
  {
    echo "$returning"; echo "$cards_seen"
    printf 'call GameController.BtnStartLevel 60 0\nframes 150\npress InitializeLevel.Shuffle\nwait 3\nsearch 120\ndump\n'
    echo "solve"; echo "wait 2"; echo quit
  } >"$tmp/big.txt"
  for run in $(seq "$runs"); do
    if measure ten "$run" "$tmp/ten.txt" '"taps"' 0.5; then :; fi
    # Every board of 4-11 free cells gets its par.
    check "ten run $run" "$tmp/ten-$run.out" 'len(dumps) == 10 and all(x["par"] is not None for x in dumps)' \
      "a search of levels 1-10 gave no par"
    if measure big "$run" "$tmp/big.txt" '"taps"' 0.5; then :; fi
    check "big run $run" "$tmp/big-$run.out" 'd["lastLevel"] == 60 and d["isReady"]' "level 60 was not searched"
  done
fi

headless_mem="$tmp/headless.txt"
: >"$headless_mem"
if has headless; then
  echo "memory headless: levels 1-60 with their searches, then 1,000 levels in all..." >&2
  {
    echo "$returning"
    for n in $(seq 0 999); do
      printf 'call GameController.BtnStartLevel %s 0\nframes 150\ncall InitializeLevel.Shuffle\nwait 3\n' $(( n % 60 + 1 ))
      [ "$n" -lt 60 ] && echo "search 60"
      printf 'call GameController.SkipLevelAction\nwait 3\n'
      { [ "$n" -eq 59 ] || [ $(( (n + 1) % 50 )) -eq 0 ]; } && echo "dump"
    done
    echo "frames 30"; echo quit  # time for the last reading
  } >"$tmp/thousand.txt"
  rm -rf "$tmp/data"
  "$binary" --headless --data-dir "$tmp/data" --seed 1 --script "$tmp/thousand.txt" >"$tmp/thousand.out" 2>>"$tmp/thousand.stderr" &
  hpid=$!
  game=$hpid
  seen=0
  while kill -0 "$hpid" 2>/dev/null; do
    n=$(grep -c '"frame"' "$tmp/thousand.out" 2>/dev/null || true)
    if [ "${n:-0}" -gt "$seen" ]; then
      rss=$(status_kb "$hpid" VmRSS 2>/dev/null || true); anon=$(status_kb "$hpid" RssAnon 2>/dev/null || true)
      hwm=$(status_kb "$hpid" VmHWM 2>/dev/null || true)
      # Dumps after levels 50 and 60 (the last searched), then every 50 levels.
      lvl=$(( n == 2 ? 60 : (n == 1 ? 50 : (n - 1) * 50) ))
      [ -n "$rss" ] && [ -n "$anon" ] && { seen=$n; echo "$lvl $rss $anon $hwm" >>"$headless_mem"; }
    fi
    sleep 0.05
  done
  wait "$hpid" || fail "the headless run failed (see $tmp/thousand.stderr)"
  [ "$(grep -c '"frame"' "$tmp/thousand.out")" -eq 21 ] || fail "the headless run did not play its 1,000 levels"
fi
game=""

python3 - "$results" "$headless_mem" "$tck" "$runs" <<'PYEOF'
import json, os, statistics, sys
results, headless, tck, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
starts, cpus, slices = {}, {}, {}
for line in open(results):
    kind, name, run, *v = line.split()
    if kind == "start":
        starts.setdefault(name, []).append([float(x) for x in v])
    elif kind == "cpu":
        t, x, secs, f0, f1, anon, rss, hwm, log = v
        cpus.setdefault(name, []).append(dict(game=100.0 * int(t) / tck / float(secs), server=100.0 * int(x) / tck / float(secs),
                                              f0=int(f0), f1=int(f1), anon=float(anon or 0) / 1024, rss=float(rss or 0) / 1024,
                                              hwm=float(hwm or 0) / 1024, log=log))
    else:
        slices.setdefault(name, []).append((run, *v))

def p99(v):
    s = sorted(v)
    return s[min(len(s) - 1, int(round(0.99 * (len(s) - 1))))] if s else float("nan")
def spread(vals, fmt="{:.2f}"):
    if not vals: return "-"
    m = fmt.format(statistics.median(vals))
    return m if len(vals) == 1 else f"{m} ({fmt.format(min(vals))}-{fmt.format(max(vals))})"
def row(label, text, goal=""):
    print(f"{label:68} {text:36} {goal}")

def verdict(vals, ok):
    return ("met" if ok(statistics.median(vals)) else "MISSED") if vals else ""

def cpu_row(label, name, goal=None, goal_text=""):
    rs = cpus.get(name, [])
    if not rs: return
    g, x, s = [r["game"] for r in rs], [r["server"] for r in rs], [r["game"] + r["server"] for r in rs]
    text = f"{spread(g)} + {spread(x)} = {statistics.median(s):.2f}"
    row(label + f" (n={len(rs)})", text, f"{goal_text}: {verdict(s, goal)}" if goal else "")

def frame_slices(dumps, log, pick):
    """Frame work times (ms) of the frames pick(dumps) names; log line k is the k-th frame stepped."""
    offset = len(log) - dumps[-1]["frame"]  # frames stepped before the engine counted any
    out = []
    for a, b in pick(dumps):
        out.extend(log[a + offset:b + offset])
    return out

def shuffles(dumps):
    out, start = [], None
    for d in dumps:
        if not d["isReady"] and start is None and d["menu"] == "IN_GAME" and d is not dumps[-1]:
            start = d["frame"]
        elif d["isReady"] and start is not None:
            out.append((start, d["frame"])); start = None
    return out

def completions(dumps):
    out = []
    for a, b in zip(dumps, dumps[1:]):
        if a["menu"] != "LEVEL_COMPLETE" and b["menu"] == "LEVEL_COMPLETE":
            out.append([b["frame"], b["frame"]])
        elif a["menu"] == b["menu"] == "LEVEL_COMPLETE" and out and out[-1][1] == a["frame"]:
            out[-1][1] = min(b["frame"], out[-1][0] + 300)  # its first 5 s, while it shows
    return out

def whole(dumps):
    return [(dumps[0]["frame"], dumps[-1]["frame"])]

def frame_row(label, name, pick, goal_ms):
    p, mx, n = [], [], []
    for run, out, logf in slices.get(name, []):
        try:
            dumps = [json.loads(l) for l in open(out) if l.startswith('{"frame"')]
            log = [int(l) / 1000.0 for l in open(logf)]
        except OSError:
            continue
        if not dumps: continue
        work = frame_slices(dumps, log, pick)
        if work:
            p.append(p99(work)); mx.append(max(work)); n.append(len(work))
    if not p: return
    enough = min(n) >= 1000
    text = f"{spread(p)}, max {spread(mx, '{:.1f}')}"
    # No frame of any run over 16 ms: the longest of them all decides, not a median.
    goal = (f"p99 <= {goal_ms} ms: {verdict(p, lambda v: v <= goal_ms)}, max <= 16 ms: {'met' if max(mx) <= 16 else 'MISSED'}"
            + ("" if enough else "; FEWER THAN 1,000 FRAMES"))
    row(f"{label} (n={len(p)}, {min(n)}-{max(n)} frames)", text, goal)

print(f"\nTessaro alone under Xvfb ({os.uname().nodename}), medians of up to {runs} runs with ranges in brackets;"
      f" CPU in % of a core as game + X server = together (resolution {100.0 / tck / 10:.1f} % over 10 s)\n")
if starts:
    print("start (a new player's first start)")
    for r in ("software", "accelerated"):
        s = starts.get(f"calendar-{r}", [])
        if not s: continue
        row(f"  {r}: window mapped / first frame (ms)", f"{spread([x[0] for x in s], '{:.0f}')} / {spread([x[1] for x in s], '{:.0f}')}")
        row(f"  {r}: VmRSS / VmHWM after 3 s (MB)", f"{spread([x[2] / 1024 for x in s], '{:.1f}')} / {spread([x[3] / 1024 for x in s], '{:.1f}')}")
        row(f"  {r}: threads", spread([x[4] for x in s], "{:.0f}"))
    for r in ("software", "accelerated"):
        cpu_row(f"  {r}: calendar open, first start, 10 s", f"calendar-{r}", lambda v: v <= 3, "<= 3 %")
        cpu_row(f"  {r}: main menu, day's gift taken, 10 s", f"menu-{r}", lambda v: v < 1, "< 1 %")
if cpus.keys() & {"idle60", "card60", "tutorial", "complete", "slide60"}:
    print("\nplaying screens, software renderer (idle ones unscripted)")
    cpu_row("  level 60 idle, 10 s", "idle60", lambda v: v <= 3, "<= 3 %")
    cpu_row("  level 60 first visit, portal card open, 10 s", "card60")
    cpu_row("  tutorial's first level, its hand, 10 s", "tutorial", lambda v: v <= 3, "<= 3 %")
    cpu_row("  level complete, its first 5 s", "complete", lambda v: v <= 8, "<= 8 % together")
    cpu_row("  level 60 tiles sliding, 10 s", "slide60")
print("\nframe work times (ms): p99, and the longest frame")
frame_row("  level 60 shuffle, software", "shuffle-software", shuffles, 4)
frame_row("  level 60 shuffle, accelerated", "shuffle-accelerated", shuffles, 4)
frame_row("  level complete, first 5 s of 6 completions", "complete", completions, 4)
frame_row("  level 60 tiles sliding", "slide60", whole, 4)
if cpus.keys() & {"ten", "big"}:
    print("\nmemory in the window, software renderer, every board's search run to its end")
    for name, label in (("ten", "after levels 1-10"), ("big", "after level 60")):
        rs = cpus.get(name, [])
        if rs:
            row(f"  {label}: RssAnon / VmRSS / VmHWM (MB, n={len(rs)})",
                f"{spread([r['anon'] for r in rs], '{:.1f}')} / {spread([r['rss'] for r in rs], '{:.1f}')} / {spread([r['hwm'] for r in rs], '{:.1f}')}",
                "RssAnon <= 12 MB: " + verdict([r["anon"] for r in rs], lambda v: v <= 12) if name == "ten" else "")
pts = [tuple(map(float, l.split())) for l in open(headless) if l.strip()]
if pts:
    tail = [p for p in pts if p[0] > 200] or pts
    searched = next((p for p in pts if p[0] == 60), pts[0])
    def slope(i):
        n = len(tail)
        mx = sum(p[0] for p in tail) / n
        my = sum(p[i] for p in tail) / n
        den = sum((p[0] - mx) ** 2 for p in tail)
        return sum((p[0] - mx) * (p[i] - my) for p in tail) / den * 1024 if den else float("nan")
    at = lambda lvl: next((p for p in pts if p[0] >= lvl), pts[-1])
    print(f"\nheadless: VmRSS {searched[1] / 1024:.1f} MB (RssAnon {searched[2] / 1024:.1f}, peak {searched[3] / 1024:.1f}) after levels 1-{int(searched[0])}"
          f" with their searches; {at(500)[1] / 1024:.1f} MB at level {int(at(500)[0])}, {pts[-1][1] / 1024:.1f} MB at"
          f" {int(pts[-1][0])}; growth after level 200: {slope(1):.0f} bytes a level (RssAnon {slope(2):.0f})")
PYEOF

if [ -s "$failures" ]; then
  echo >&2
  echo "$(wc -l <"$failures") measured runs did not do what they measure:" >&2
  cat "$failures" >&2
  exit 1
fi
