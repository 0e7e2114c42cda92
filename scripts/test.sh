#!/usr/bin/env bash
# Installs what is missing, checks that no include crosses the plug-in's layers upwards, builds
# (twice: the second build must find nothing to do), runs the fuzz targets briefly, builds the main
# job's programs with the undefined-behaviour sanitizer, then runs the unit and end-to-end tests
# (the dialogs' scripts also on the sanitized programs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ubsan=${QUORLIN_UBSAN_BUILD_DIR:-$root/build-ubsan}
"$root/scripts/deps.sh"
"$root/scripts/check_layers.sh"
"$root/scripts/build.sh" -DQUORLIN_UBSAN_DIR="$ubsan"
# The same build again, with nothing changed, must find nothing to do: nothing the configure step
# writes may look changed to the build.
second=$("$root/scripts/build.sh" -DQUORLIN_UBSAN_DIR="$ubsan")
if ! grep -qx 'ninja: no work to do.' <<<"$second"; then
  printf '%s\n' "$second" | tail -20
  echo "FAIL: a second scripts/build.sh with nothing changed did work" >&2
  exit 1
fi
"$root/scripts/fuzz.sh"
QUORLIN_UBSAN_BUILD_DIR=$ubsan "$root/scripts/ubsan.sh"
(cd "${QUORLIN_BUILD_DIR:-$root/build}" && ctest --output-on-failure --parallel "${QUORLIN_JOBS:-$(nproc)}")
