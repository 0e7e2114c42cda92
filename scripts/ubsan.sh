#!/usr/bin/env bash
# Builds the host program, its helper programs and the plug-in (the main job's programs) with the
# undefined-behaviour sanitizer into build-ubsan/ (or $QUORLIN_UBSAN_BUILD_DIR): clang's, whose
# vptr check reports a call on an object of another class than the pointer names (GCC's has none),
# lightly optimised and without debug information, to build fast. The dialogs' end-to-end scripts
# run these programs again (tests e2e.ubsan.*, registered when the main build is configured with
# QUORLIN_UBSAN_DIR naming this folder, as scripts/test.sh does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORLIN_UBSAN_BUILD_DIR:-$root/build-ubsan}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" -DQUORLIN_DEBUG_INFO=none \
  -DQUORLIN_TESTS=OFF -DQUORLIN_UBSAN=ON >/dev/null
cmake --build "$build" --parallel "${QUORLIN_JOBS:-$(nproc)}" --target quorlin_main_job
