#!/usr/bin/env bash
# Installs what is missing, builds, runs the unit and end-to-end tests, then runs the fuzz targets briefly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
(cd "${QUORLIN_BUILD_DIR:-$root/build}" && ctest --output-on-failure --parallel "$(nproc)")
"$root/scripts/fuzz.sh"
