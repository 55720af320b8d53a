#!/usr/bin/env bash
# Builds the level text fuzz target with clang in its own build dir (build-fuzz/) and runs it for
# a bounded time over a seed corpus made from the shipped levels; fails on any crash it finds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_level_text -j"$(nproc)"

# The seeds are copies: libFuzzer writes what it finds into the first corpus directory, and the
# shipped levels must stay as they are.
corpus="$build/corpus"
mkdir -p "$corpus"
cp levels/* "$corpus/"
artifacts="$build/artifacts/"
rm -rf "$artifacts"
mkdir -p "$artifacts"

if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz_level_text" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$artifacts" "$corpus"; then
  echo "fuzz: the level text reader failed; reproduce with $build/fuzz_level_text $artifacts<file>" >&2
  ls -l "$artifacts" >&2 || true
  exit 1
fi
