#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the host on the sample drawing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
"${QUORLIN_BUILD_DIR:-$root/build}/host/app/quorlin-host" --info "$root/examples/sample.dxf"
