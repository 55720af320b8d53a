#!/usr/bin/env bash
# Installs what is missing, builds Tessaro and starts the game. Only the game is built, in a
# build folder of its own (build-play/): the tests and benchmarks, and the tools they need, are
# left to scripts/test.sh, whose build/ is configured with them, so neither rebuilds the other's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DTESSARO_BENCH=OFF >/dev/null
cmake --build build-play --target tessaro -j"$(nproc)"
exec build-play/tessaro "$@"
