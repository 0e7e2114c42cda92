#!/usr/bin/env bash
# Installs what is missing, checks that no include crosses the plug-in's layers upwards, builds,
# runs the fuzz targets briefly, then the unit and end-to-end tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/check_layers.sh"
"$root/scripts/build.sh"
"$root/scripts/fuzz.sh"
(cd "${QUORLIN_BUILD_DIR:-$root/build}" && ctest --output-on-failure --parallel "$(nproc)")
