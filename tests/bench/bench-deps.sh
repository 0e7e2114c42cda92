#!/usr/bin/env bash
# Installs the Debian packages the benchmarks need beyond scripts/deps.sh (never installed by CI):
# /usr/bin/time for whole-process times and peak memory, matplotlib for ezdxf's drawing add-on and
# valgrind for instruction counts.
set -euo pipefail
packages=(time python3-ezdxf python3-matplotlib valgrind)
"$(dirname "$0")/../../scripts/install-missing.sh" "${packages[@]}"
