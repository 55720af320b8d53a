#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tessaro need.
# Only missing packages are installed; without root the apt-get line is printed instead.
#   scripts/install-deps.sh           what the game and its tests need
#   scripts/install-deps.sh --bench   also what the hand-run window benchmark needs
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xdotool python3
  clang libclang-rt-14-dev
)
if [ "${1:-}" = "--bench" ]; then
  # bench/window_bench.sh: its map timer, and Fifteen to compare with.
  PACKAGES+=(libx11-dev sgt-puzzles)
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
