#!/usr/bin/env bash
# Installs the Debian packages the benchmarks need beyond scripts/deps.sh (never installed by CI):
# /usr/bin/time for whole-process times and peak memory, and matplotlib for ezdxf's drawing add-on.
set -euo pipefail
packages=(time python3-ezdxf python3-matplotlib)
"$(dirname "$0")/../../scripts/install-missing.sh" "${packages[@]}"
