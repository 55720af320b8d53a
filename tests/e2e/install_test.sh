#!/usr/bin/env bash
# The installed game, moved away from where it was installed, still finds its levels: installs
# the build into a temporary prefix, moves that prefix, and plays a level read from its text.
#   install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_cmd="$1"
build="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cmake_cmd" --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
game="$tmp/moved/bin/tessaro"
files=(share/tessaro/levels/43 share/applications/tessaro.desktop share/icons/hicolor/scalable/apps/tessaro.svg
  share/metainfo/example.tessaro.tessaro.metainfo.xml share/man/man6/tessaro.6)
# The PNG icons are made only where rsvg-convert was found.
if [ -d "$build/icons" ]; then
  for size in 48 64 128 256; do files+=("share/icons/hicolor/${size}x${size}/apps/tessaro.png"); done
fi
for f in "${files[@]}"; do
  [ -f "$tmp/moved/$f" ] || { echo "install: $f is missing" >&2; exit 1; }
done

# Level 58 is laid out from the level text levels/43; without it the board stays empty.
printf 'clock 230000000\npref M_Tutorial_Key 1\nwait 2.5\ncall GameController.BtnStartLevel 58 0\nframes 150\ndump\nquit\n' \
  >"$tmp/script.txt"
(cd "$tmp" && "$game" --headless --data-dir "$tmp/data" --seed 7 --script script.txt >dump.json 2>stderr.txt) || {
  echo "install: the moved game failed" >&2
  cat "$tmp/stderr.txt" >&2
  exit 1
}
if grep -q "not found" "$tmp/stderr.txt"; then
  echo "install: the moved game misses a resource:" >&2
  cat "$tmp/stderr.txt" >&2
  exit 1
fi
tail -n 1 "$tmp/dump.json" | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["menu"] == "IN_GAME", d["menu"]
assert d["texts"]["levelTitle"] == "Level 58", d["texts"]["levelTitle"]
assert len(d["tiles"]) > 0, "level 58 has no tiles: its level text was not found"
'
echo "install: the moved install plays level 58 from its own levels"
