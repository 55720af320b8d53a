#!/usr/bin/env bash
# Installs the Debian packages that building and playing Tessaro need, and on request those
# of its tests. Only missing packages are installed; without root the apt-get line is printed.
#   scripts/install-deps.sh           what building and playing the game needs
#   scripts/install-deps.sh --test    also the test tools (GoogleTest, Google Benchmark, Xvfb,
#                                     xdotool, clang for the fuzz build)
#   scripts/install-deps.sh --bench   also what the hand-run window benchmark needs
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
# bench/window_bench.sh: its map timer (libx11-dev, already above), and Fifteen to compare with.
BENCH=(sgt-puzzles)

PACKAGES=("${PLAY[@]}")
case "${1:-}" in
  "") ;;
  --test) PACKAGES+=("${TEST[@]}") ;;
  --bench) PACKAGES+=("${TEST[@]}" "${BENCH[@]}") ;;
  *) echo "usage: $0 [--test | --bench]" >&2; exit 2 ;;
esac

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
