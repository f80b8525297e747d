#!/usr/bin/env bash
# Builds the fuzz targets with clang, replays each target's seed corpus, then
# fuzzes each for a fixed time (FUZZ_SECONDS, default 20). A crash fails the
# run and leaves its input in build-fuzz/findings/NAME/, to be added to
# fuzz/corpus/NAME/ with a test once mended. New inputs the fuzzer finds stay
# in build-fuzz/corpus/NAME/, out of the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
jobs="${FUZZ_JOBS:-$(nproc)}"

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DBRINLOFT_FUZZ=ON -DBRINLOFT_TESTS=OFF >/dev/null
names=()
for source in fuzz/*_fuzz.cpp; do
  names+=("$(basename "$source" .cpp)")
done
cmake --build build-fuzz -j"$jobs" --target "${names[@]}"
# The targets' scratch folders stay in the build folder too.
export TMPDIR="$PWD/build-fuzz/tmp"
mkdir -p "$TMPDIR"

for target in "${names[@]}"; do
  name="${target%_fuzz}"
  binary="build-fuzz/$target"
  work="build-fuzz/corpus/$name"
  findings="build-fuzz/findings/$name"
  log="build-fuzz/$name.log"
  mkdir -p "$work" "$findings"
  echo "fuzz $name: replaying fuzz/corpus/$name"
  if ! "$binary" -runs=0 "fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz $name: a seed input fails"
    exit 1
  fi
  echo "fuzz $name: fuzzing for ${seconds} s"
  if ! "$binary" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" \
    >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz $name: found a crash, kept in $findings/"
    exit 1
  fi
  grep -E 'stat::number_of_executed_units|cov:' "$log" | tail -n 2
done
echo "fuzz: every target ran clean"
