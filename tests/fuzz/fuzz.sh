#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) in build-fuzz/ and runs them.
#   tests/fuzz/fuzz.sh build                   builds every target
#   tests/fuzz/fuzz.sh replay                  runs every target once over its seed corpus
#   tests/fuzz/fuzz.sh NAME [SECONDS] [JOBS]   fuzzes one target (default 60 s, 1 process)
#   tests/fuzz/fuzz.sh all [SECONDS] [JOBS]    fuzzes every target in turn
# New inputs go to build-fuzz/corpus/NAME/, failing ones to build-fuzz/artifacts/NAME/; the seed corpus in
# tests/fuzz/corpus/NAME/ is only read. Copy an input worth keeping there (a fault's reproducer to
# tests/fuzz/pending/NAME/ until it is mended). tests/fuzz/dict/NAME.dict, where there is one, gives the
# fuzzer the words of the target's layout.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build-fuzz
clang=${CLANG:-clang++-14}

# The longest input each target takes: enough for every layout the reader knows, small enough that one
# input is processed in milliseconds.
max_len() {
  case "$1" in
    ctr | mfilestream) echo 16384 ;;
    dat) echo 8192 ;;
    number_text) echo 1024 ;;
    save_reopen) echo 2048 ;;
    *) echo 4096 ;;
  esac
}

names() {
  for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    echo "${name#fuzz_}"
  done
}

build_all() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DRAROVAZ_FUZZ=ON \
      -DRAROVAZ_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
  fi
  cmake --build "$build" --target fuzzers --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}"
}

fuzz() {
  local name=$1 seconds=$2 jobs=$3
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name" "$build/logs/$name"
  local dictionary=()
  if [ -f "$root/tests/fuzz/dict/$name.dict" ]; then dictionary=(-dict="$root/tests/fuzz/dict/$name.dict"); fi
  (cd "$build/logs/$name" &&
    "$build/tests/fuzz/fuzz_$name" -max_len="$(max_len "$name")" -timeout=10 -rss_limit_mb=2048 \
      -max_total_time="$seconds" -print_final_stats=1 -jobs="$jobs" -workers="$jobs" \
      -artifact_prefix="$build/artifacts/$name/" "${dictionary[@]}" "$build/corpus/$name" "$root/tests/fuzz/corpus/$name")
}

command=${1:-build}
case "$command" in
  build) build_all ;;
  replay)
    build_all
    passed=0
    for name in $(names); do
      "$build/tests/fuzz/fuzz_$name" -runs=0 "$root/tests/fuzz/corpus/$name"
      passed=$((passed + 1))
    done
    echo "fuzz replay: $passed passed, 0 failed"
    ;;
  all)
    build_all
    for name in $(names); do fuzz "$name" "${2:-60}" "${3:-1}"; done
    ;;
  *)
    if [ ! -f "$root/tests/fuzz/fuzz_$command.cpp" ]; then
      echo "usage: $0 build | replay | all [SECONDS] [JOBS] | NAME [SECONDS] [JOBS]" >&2
      echo "targets: $(names | tr '\n' ' ')" >&2
      exit 2
    fi
    build_all
    fuzz "$command" "${2:-60}" "${3:-1}"
    ;;
esac
