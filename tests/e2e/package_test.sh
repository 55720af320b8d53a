#!/usr/bin/env bash
# The Debian package, as a player's machine gets it: builds it with scripts/package.sh, installs
# it with dpkg into a root of its own, plays a level from the installed files, validates its
# menu entry, metainfo and lintian's verdict, then purges it and looks for anything left behind.
#   package_test.sh SOURCE_DIR OUT_DIR
# Without the packaging tools (scripts/install-deps.sh --package) it is skipped with exit 77.
set -euo pipefail
src="$1"
out="$2"

missing=()
for tool in dpkg-buildpackage dh rsvg-convert lintian desktop-file-validate appstreamcli python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ "$EUID" -eq 0 ] || command -v fakeroot >/dev/null || missing+=(fakeroot)
if [ ${#missing[@]} -gt 0 ]; then
  echo "package test skipped: ${missing[*]} not installed (bash scripts/install-deps.sh --package)"
  exit 77
fi

fail() {
  echo "package: $*" >&2
  exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# With the source package too, so that lintian looks at debian/ as well as at the .deb.
if ! bash "$src/scripts/package.sh" --source "$out" >"$tmp/package.txt" 2>&1; then
  cat "$tmp/package.txt" >&2
  fail "scripts/package.sh failed"
fi
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$out/tessaro_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb"
[ -f "$out/tessaro_${version}.dsc" ] || fail "no source package tessaro_${version}.dsc"

# lintian's errors fail; its warnings are for the maintainer (scripts/package.sh shows them).
lintian --fail-on error "$out/tessaro_${version}_${arch}.changes" >"$tmp/lintian.txt" 2>&1 || {
  cat "$tmp/lintian.txt" >&2
  fail "lintian reports errors"
}

# dpkg itself, in a root of its own with an empty package database: what it unpacks, and what
# a purge takes away again, is exactly what a player's machine gets. Not root, fakeroot stands
# in for the owners of the files.
root="$tmp/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
as_root=()
[ "$EUID" -eq 0 ] || as_root=(fakeroot)
dpkg_root() {
  # The libraries it depends on are the machine's, not the new root's.
  "${as_root[@]}" dpkg --root="$root" --log=/dev/null --force-depends --force-not-root \
    "$@" >>"$tmp/dpkg.txt" 2>&1 || {
    cat "$tmp/dpkg.txt" >&2
    fail "dpkg $* failed"
  }
}
dpkg_root -i "$deb"

for f in usr/games/tessaro usr/share/games/tessaro/levels/43 usr/share/applications/tessaro.desktop \
  usr/share/metainfo/example.tessaro.tessaro.metainfo.xml usr/share/man/man6/tessaro.6.gz \
  usr/share/icons/hicolor/scalable/apps/tessaro.svg usr/share/doc/tessaro/copyright; do
  [ -f "$root/$f" ] || fail "the package has no /$f"
done
# Each PNG icon is drawn at the size its folder names.
python3 - "$root/usr/share/icons/hicolor" <<'EOF'
import struct, sys
for size in (48, 64, 128, 256):
    path = f"{sys.argv[1]}/{size}x{size}/apps/tessaro.png"
    try:
        head = open(path, "rb").read(24)
    except OSError:
        sys.exit(f"package: no {path}")
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"package: {path} is not a PNG")
    w, h = struct.unpack(">II", head[16:24])
    if (w, h) != (size, size):
        sys.exit(f"package: {path} is {w}x{h}, not {size}x{size}")
EOF

# The menu entry starts a program that the package installs where Debian's PATH has it.
desktop="$root/usr/share/applications/tessaro.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/games/$exec_cmd" ] || [ -x "$root/usr/bin/$exec_cmd" ] ||
  fail "the menu entry runs '$exec_cmd', which the package does not install in /usr/games or /usr/bin"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.tessaro.tessaro.metainfo.xml" >"$tmp/as.txt" 2>&1 || {
  cat "$tmp/as.txt" >&2
  fail "appstreamcli rejects the metainfo"
}
# The tree as a whole: the metainfo's menu entry is there beside it.
appstreamcli validate-tree --no-net "$root" >"$tmp/astree.txt" 2>&1 || {
  cat "$tmp/astree.txt" >&2
  fail "appstreamcli rejects the installed tree"
}

game="$root/usr/games/tessaro"
got=$("$game" --version)
[ "$got" = "tessaro $version" ] || fail "the installed game says '$got', the package is $version"

# A player opens the level list and picks level 58, whose board is read from the installed
# levels/43; the game has to find it beside its unpacked executable, not at /usr.
if [ -d /usr/share/games/tessaro/levels ]; then
  echo "package: note: this machine has /usr/share/games/tessaro installed, which the game would also find"
fi
cat >"$tmp/script.txt" <<'EOF'
clock 230000000
pref M_Tutorial_Key 1
pref DailyGiftCollect_Time_Key 230000000
pref unlockedLevel 58
wait 2.5
press MenuController.ChangeMenu 1
frames 90
press GameController.OnClicklevelFromLevelScreen 58
frames 150
press InitializeLevel.Shuffle
wait 3
dump
quit
EOF
# A home of its own, so that all the game writes can be seen: only its data folder.
home="$tmp/home"
mkdir -p "$home"
(cd "$tmp" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$home" \
  "$game" --headless --seed 7 --script script.txt >dump.json 2>stderr.txt) || {
  cat "$tmp/stderr.txt" >&2
  fail "the installed game failed its script"
}
if grep -q "not found" "$tmp/stderr.txt"; then
  cat "$tmp/stderr.txt" >&2
  fail "the installed game misses a resource"
fi
tail -n 1 "$tmp/dump.json" | python3 -c '
import json, sys
d = json.load(sys.stdin)
problems = []
if d["menu"] != "IN_GAME": problems.append("menu is " + d["menu"])
if d["texts"]["levelTitle"] != "Level 58": problems.append("title is " + repr(d["texts"]["levelTitle"]))
if not d["tiles"]: problems.append("level 58 has no tiles: its level text was not found")
if not d["isReady"]: problems.append("the shuffled board is not open to taps")
if problems: sys.exit("package: the installed game: " + "; ".join(problems))
'

# Purged, nothing of the game is left but dpkg's own records and the player's data folder,
# which is the player's, not the package's, to remove. The package has no maintainer scripts
# (dpkg would have to run them in the new root, which has no shell), so what the game wrote
# while it played is all there is to find.
dpkg_root -P tessaro
left=$(cd "$root" && find . -mindepth 1 ! -path ./var ! -path ./var/lib ! -path './var/lib/dpkg' ! -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "left behind after the purge: $left"
[ -f "$home/.local/share/tessaro/prefs.db" ] || fail "the game kept no progress in its data folder ~/.local/share/tessaro"
left=$(cd "$home" && find . -mindepth 1 ! -path ./.local ! -path ./.local/share ! -path ./.local/share/tessaro ! -path './.local/share/tessaro/*')
[ -z "$left" ] || fail "the game wrote outside its data folder: $left"

rm -rf "$out"
echo "package: tessaro_${version}_${arch}.deb builds, passes lintian, installs, plays level 58 and purges cleanly"
