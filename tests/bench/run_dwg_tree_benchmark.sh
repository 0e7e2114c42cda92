#!/usr/bin/env bash
# The one-DWG-per-sheet export of a sheet holding three references to a tree of blocks 26 deep
# (make_block_tree.py): command 2, Enter traversing the model, output DWG, OK; the build after and
# the build before in turn, BENCH_RUNS rounds (default 1), medians of the whole process (wall
# seconds, peak memory, processor seconds) and how each run ended (its work bound told, or whole).
# The build before gets BENCH_BEFORE_LIMIT seconds (default 90), every run BENCH_MEMORY_LIMIT
# kilobytes of address space (default 3 GB).
#
#   taskset -c 0,1 tests/bench/run_dwg_tree_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default dd1ab32, is
# exported into build-base-src/ and built there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
base=${QUORLIN_BASE_BUILD_DIR:-$root/build-base}
base_commit=${BENCH_BASE_COMMIT:-dd1ab32}
runs=${BENCH_RUNS:-1}
limit=${BENCH_BEFORE_LIMIT:-90}
memory=${BENCH_MEMORY_LIMIT:-3000000}

source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
ensure_builds "$base_commit" build-base-src

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home
/usr/bin/python3 "$root/tests/bench/make_block_tree.py" "$work" >/dev/null
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 choose 863 6' '::dialog 712 click 1' \
  >"$work/export.txt"

# one BUILD SCRIPT DRAWING SECONDS: "wall-seconds peak-KB processor-seconds cut|whole" of one run in a
# fresh copy of the drawing's folder (cut: it told a work bound), "stopped" past the time limit, or
# "failed".
one() {
  rm -rf "$work/DWG"
  local status=0
  timeout "$4" prlimit --as="$((memory * 1024))" /usr/bin/time -f '%e %M %U %S' -o "$work/time" \
    "$1/host/app/quorlin-host" --console --load "$1/Quorlin.so" --script "$2" "$work/$3" >"$work/out" 2>&1 ||
    status=$?
  if [ "$status" = 0 ] && [ -f "$work/DWG/block_tree.dxf" ]; then
    local ended=whole
    grep -qF '工作量已达上限' "$work/out" && ended=cut
    awk -v ended=$ended '{ print $1, $2, $3 + $4, ended }' "$work/time"
  elif [ "$status" = 124 ]; then
    echo stopped
  else
    echo failed
  fi
}

echo "load average before: $(load_average)"
run_cases "DWG export, block tree:export.txt:block_tree.dxf"
echo "load average after: $(load_average)"
