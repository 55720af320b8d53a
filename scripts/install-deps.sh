#!/usr/bin/env bash
# Installs the Debian packages that building and playing Tessaro need, and on request those
# of its tests. Only missing packages are installed; without root the apt-get line is printed.
#   scripts/install-deps.sh           what building and playing the game needs
#   scripts/install-deps.sh --test    also the test tools (GoogleTest, Google Benchmark, Xvfb,
#                                     xdotool, clang for the fuzz build)
#   scripts/install-deps.sh --bench   also what the hand-run window benchmark needs
#   scripts/install-deps.sh --web     what the browser build needs (Emscripten, the tools that
#                                     unpack and prepare Debian's source packages, Chromium for
#                                     its test), and a deb-src line for the machine's archive
#   scripts/install-deps.sh --package also what the Debian package's build and its checks need
#                                     (debhelper, rsvg-convert for the icons, lintian, the
#                                     desktop-file and AppStream validators)
set -euo pipefail

PLAY=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libx11-dev
  libsqlite3-dev nlohmann-json3-dev
  fonts-dejavu-core
)
TEST=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool python3
  clang libclang-rt-14-dev
)
# bench/window_bench.sh: Xvfb and xdotool (with the tests' tools) and its map timer's libx11-dev
# (already above); nothing of its own.
BENCH=()
# scripts/web.sh: the compiler, apt-get source's unpacker, SQLite's amalgamation tools (tclsh
# and a host compiler), the fonts it packs, the tool that draws the page's icons from the SVG,
# the compressor of its .gz copies, and the browser its test drives.
WEB=(emscripten dpkg-dev tcl gcc make cmake fonts-dejavu-core librsvg2-bin zopfli chromium python3)
# scripts/package.sh: dpkg-buildpackage with debhelper (its CMake support included), the tool
# that draws the PNG icons from the SVG, and the checks the package's test runs (fakeroot
# installs the package there for a user who is not root).
PACKAGE=(build-essential dpkg-dev debhelper fakeroot librsvg2-bin lintian desktop-file-utils appstream python3)

PACKAGES=("${PLAY[@]}")
case "${1:-}" in
  "") ;;
  --test) PACKAGES+=("${TEST[@]}") ;;
  --bench) PACKAGES+=("${TEST[@]}" ${BENCH[@]+"${BENCH[@]}"}) ;;
  --web) PACKAGES=("${WEB[@]}") ;;
  --package) PACKAGES+=("${PACKAGE[@]}") ;;
  *) echo "usage: $0 [--test | --bench | --web | --package]" >&2; exit 2 ;;
esac

# The browser build compiles SDL2, SDL2_ttf, FreeType and SQLite from Debian's source
# packages, which apt-get source finds only with a deb-src line for the same archive as the
# machine's deb lines; it goes in a file of its own, made once.
SRC_LIST=/etc/apt/sources.list.d/tessaro-web-src.sources
need_src=0
if [ "${1:-}" = "--web" ] && [ ! -s "$SRC_LIST" ] && [ ! -s "${SRC_LIST%.sources}.list" ]; then
  need_src=1
fi
if [ "$need_src" -eq 1 ] && [ "$(id -u)" -eq 0 ]; then
  # Each deb entry of the machine's sources, copied as deb-src (deb822 and one-line forms).
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/deb-src/ && /debian/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep debian | sed 's/^deb[[:space:]]/deb-src /' |
        awk '{print "# one-line: " $0}'
    fi
  } >"$SRC_LIST.tmp"
  # One-line entries cannot sit in a .sources file; they go in a .list file beside it.
  grep '^# one-line: ' "$SRC_LIST.tmp" | sed 's/^# one-line: //' >"${SRC_LIST%.sources}.list" || true
  [ -s "${SRC_LIST%.sources}.list" ] || rm -f "${SRC_LIST%.sources}.list"
  grep -v '^# one-line: ' "$SRC_LIST.tmp" >"$SRC_LIST" || true
  rm -f "$SRC_LIST.tmp"
  [ -s "$SRC_LIST" ] || rm -f "$SRC_LIST"
  if [ ! -f "$SRC_LIST" ] && [ ! -f "${SRC_LIST%.sources}.list" ]; then
    echo "install-deps: no Debian deb line found to copy as deb-src" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
elif [ "$need_src" -eq 1 ]; then
  echo "The browser build needs a deb-src line for the machine's Debian archive. As root, run:" >&2
  echo "  bash $0 --web" >&2
  exit 1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && $cmd" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
$cmd
