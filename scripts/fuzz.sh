#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly over its seed corpus, side by
# side (scripts/run-fuzzers.sh); the DXF reader's and the frame analysis's, which take drawings of
# many writers, run three times as long. Fails when any target finds a crash.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORLIN_FUZZ_BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORLIN_TESTS=OFF -DQUORLIN_FUZZ=ON ${QUORLIN_DEBUG_INFO:+-DQUORLIN_DEBUG_INFO=$QUORLIN_DEBUG_INFO} >/dev/null
cmake --build "$build" --parallel "${QUORLIN_JOBS:-$(nproc)}" --target quorlin_fuzzers
FUZZ_LONG_TARGETS=${FUZZ_LONG_TARGETS-dxf frame_analysis} \
  "$root/scripts/run-fuzzers.sh" "$build/tests/fuzz" "$root/tests/fuzz/corpus"
