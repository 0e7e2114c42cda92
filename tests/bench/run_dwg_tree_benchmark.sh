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
source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
bench_before_after dd1ab32 1 90 3000000
/usr/bin/python3 "$root/tests/bench/make_block_tree.py" "$work" >/dev/null
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 choose 863 6' '::dialog 712 click 1' \
  >"$work/export.txt"

# one BUILD SCRIPT DRAWING SECONDS: the figures of one run in a fresh copy of the drawing's folder
# (run_figures; cut: it told a work bound; failed also when it wrote no sheet).
cut_lines='工作量已达上限'
plugin_scripts=.
one() {
  rm -rf "$work/DWG"
  host_run "$@"
  [ "$run_ended" = killed ] || [ -f "$work/DWG/block_tree.dxf" ] || run_ended=failed
  run_figures
}

echo "load average before: $(load_average)"
run_cases "DWG export, block tree:export.txt:block_tree.dxf"
echo "load average after: $(load_average)"
