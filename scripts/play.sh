#!/usr/bin/env bash
# Installs what is missing, builds Tessaro and starts the game. Only the game is built: the
# tests and benchmarks, and the tools they need, are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DTESSARO_BENCH=OFF >/dev/null
cmake --build build --target tessaro -j"$(nproc)"
exec build/tessaro "$@"
