#!/usr/bin/env bash
# Builds the fuzz targets with clang in their own build dir (build-fuzz/) and runs each for a
# bounded time: the level text reader over a seed corpus made from the shipped levels, the records
# file reader over a few records files; fails on any crash either finds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_level_text fuzz_records -j"$(nproc)"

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

# The records reader's seeds: a good file, a damaged one, and one with a line of no best.
records_corpus="$build/records-corpus"
mkdir -p "$records_corpus"
printf '%s\n%s' '{"level":1,"_attributes":[{"Key":"Moves","Value":"14"}]}' \
  '{"level":2,"_attributes":[{"Key":"time","Value":"3"},{"Key":"Moves","Value":"9"}]}' >"$records_corpus/good"
printf '%s\n{oops\n%s\n' '{"level":1,"_attributes":[{"Key":"Moves","Value":"-5"}]}' \
  '{"level":3,"_attributes":[{"Key":"Moves","Value":"99999999999"}]}' >"$records_corpus/damaged"
printf '%s\n%s' '{"level":1,"_attributes":[]}' '{"level":2,"_attributes":[{"Key":"Moves","Value":"4"}]}' \
  >"$records_corpus/no-best"
records_artifacts="$build/records-artifacts/"
rm -rf "$records_artifacts"
mkdir -p "$records_artifacts"
if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz_records" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$records_artifacts" "$records_corpus"; then
  echo "fuzz: the records reader failed; reproduce with $build/fuzz_records $records_artifacts<file>" >&2
  ls -l "$records_artifacts" >&2 || true
  exit 1
fi
