#!/usr/bin/env bash
# Writes screenshots of the game's main screens, drawn headless with a fixed seed and clock.
#   scripts/screenshots.sh [--binary PATH] [--dumps DIR] [OUT_DIR]
# OUT_DIR defaults to docs/screenshots/. With --dumps, the runner's JSON dump taken on the frame
# of each screenshot is written to DIR/NAME.json (the screenshot test reads the camera and cells).
# PATH defaults to the test command's build/tessaro, else scripts/play.sh's build-play/tessaro.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=build/tessaro
[ -x "$binary" ] || [ ! -x build-play/tessaro ] || binary=build-play/tessaro
dumps=""
out=docs/screenshots
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --dumps) dumps="$2"; shift 2 ;;
    -h|--help) sed -n 2,6p "$0"; exit 0 ;;
    *) out="$1"; shift ;;
  esac
done
if [ ! -x "$binary" ]; then
  echo "no game binary at $binary (bash scripts/play.sh or scripts/test.sh builds one)" >&2
  exit 1
fi
mkdir -p "$out"
[ -n "$dumps" ] && mkdir -p "$dumps"
out=$(cd "$out" && pwd)
[ -n "$dumps" ] && dumps=$(cd "$dumps" && pwd)

# Every scene starts on a fresh store with the tutorial done, the power-ups' explanations seen,
# the bulb already tried and the first 24 levels open, so the level list shows open and locked
# levels and the current-level marker, and boards show no first-time pointers. Today's calendar
# gift is taken, so the calendar stays closed unless a scene opens it.
FRESH='clock 230000000
pref M_Tutorial_Key 1
pref t_portal 1
pref t_stone 1
pref bulbtutorial_Key 1
pref unlockedLevel 24'
SETUP="$FRESH
pref DailyGiftCollect_Time_Key 230000000
wait 2.5"

# A level from the catalogue, built, shuffled and handed to the player; shot before the idle
# hand (5 s without a touch) comes up over a tile.
level() {
  printf 'call GameController.BtnStartLevel %s 0\nframes 150\npress InitializeLevel.Shuffle\nwait %s\n' "$1" "${2:-3}"
}

# scene NAME SCRIPT [SETUP]: runs SCRIPT after the set-up and shoots NAME.png at its end.
scene() {
  local name="$1" body="$2" setup="${3:-$SETUP}" data
  data=$(mktemp -d)
  local shot="screenshot $out/$name.png"
  local dump="dump"
  {
    printf '%s\n%s\n' "$setup" "$body"
    echo "$dump"
    echo "$shot"
    echo quit
  } >"$data/script.txt"
  if ! "$binary" --headless --data-dir "$data/store" --seed 7 --script "$data/script.txt" >"$data/dump.json" 2>"$data/stderr.txt"; then
    echo "scene $name failed:" >&2
    cat "$data/stderr.txt" >&2
    rm -rf "$data"
    return 1
  fi
  [ -n "$dumps" ] && tail -n 1 "$data/dump.json" >"$dumps/$name.json"
  rm -rf "$data"
  echo "$out/$name.png"
}

scene main-menu 'frames 30'
scene level-list 'press MenuController.ChangeMenu 1
frames 90'
scene level-hexagon "$(level 21)"
scene level-box "$(level 23)"
scene level-file "$(level 58)"
# The first tutorial level: its shuffle is one slide, undone by tapping tile 1.
scene level-complete 'pref M_Tutorial_Key 0
press GameController.BtnPlay
frames 150
press InitializeLevel.Shuffle
frames 120
tap-tile 1
wait 4'
# Level 7 gives 30 seconds.
scene game-over "$(level 7 2)
wait 31
wait 3"
# The rewards: the calendar of a first start, both gift panels, the daily reward, free coins.
scene daily-gifts 'frames 60' "$FRESH
wait 2.5"
scene gift-panel 'press GiftsController.OpenGiftsPanel
wait 1'
scene gift-panel2 'press GiftsController.OpenGiftsPanel2
wait 3.2'
scene daily-reward 'press GameController.DailyRewardHandler
frames 40'
scene watch-ad 'press GameController.BtnWatchAnAd
wait 0.6'
