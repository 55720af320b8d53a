#!/usr/bin/env bash
# Installs what is missing, builds Tessaro and runs every test: once in a normal build
# (build/) and once built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/);
# then fuzzes the level text reader for a short bounded time. scripts/play.sh builds the game
# alone in build-play/, so the two never reconfigure each other's folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DTESSARO_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DBUILD_TESTING=ON -DTESSARO_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The level text reader under libFuzzer for a bounded time, in its own clang build (build-fuzz/).
bash scripts/fuzz.sh
