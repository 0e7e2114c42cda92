#!/usr/bin/env bash
# Configures and builds into build/ (or $QUORLIN_BUILD_DIR): every target, or only the targets given
# with --target NAME. The remaining arguments go to CMake's configure step; QUORLIN_DEBUG_INFO, when
# set, chooses how much debug information the objects carry (full, lines or none); QUORLIN_JOBS caps
# the jobs run at once (every core by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
targets=()
options=()
while (($#)); do
  if [ "$1" = --target ] && (($# > 1)); then
    targets+=(--target "$2")
    shift 2
  else
    options+=("$1")
    shift
  fi
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${QUORLIN_DEBUG_INFO:+-DQUORLIN_DEBUG_INFO=$QUORLIN_DEBUG_INFO} "${options[@]}" >/dev/null
cmake --build "$build" --parallel "${QUORLIN_JOBS:-$(nproc)}" "${targets[@]}"
