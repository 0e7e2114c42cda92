#!/usr/bin/env bash
# The generic batch's sheet discovery (command 2 up to its dialog) on drawings as other programs
# draw them, beside the same figure of the build before this work, and the frames each finds.
#
# Drawings (written into the build's bench/ folder by committed scripts):
# - mixed.dxf: make_mixed_frames.py, 5,000 sheets of A0 to A4 at five scales in 1,000,000 entities,
#   a fifth of them drawn as loose lines, ten sheets of notes;
# - mixed-blank.dxf: the same with 20 sheets drawn empty, which the blank-frame check drops;
# - outside.dxf: make_outside_frames.py, 5,000 sheets in 1,000,000 entities, one sheet of notes.
# For each: the load with no command (wall seconds, median), command 2 beyond that load (the median
# of the pairwise differences, wall and processor time, each build's rounds on their own), its ratio
# to the load, and, for the build after, the command alone timed inside the process by `::elapsed`
# script lines around it. Both builds must find the same frames: the cells of the dialog's list
# (names, papers, scales of every row), written out by a run of each build apart from the timed
# ones, are compared, and the script stops when they differ.
# With BENCH_PROFILE=1, callgrind's instruction counts of command 2 on 100,000-entity versions of
# the drawings (500 sheets), both builds.
#
# Pin it to quiet cores, as the other benchmarks:
#   taskset -c 0,1 tests/bench/run_discovery_benchmark.sh
# QUORLIN_BUILD_DIR: the build measured (default build/). QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base-discovery/); when it lacks the host, the base commit (BENCH_BASE_COMMIT,
# default 3e6f036) is exported into build-base-discovery-src/ and built there. BENCH_RUNS rounds
# (default 5). Needs (tests/bench/bench-deps.sh installs what is missing): /usr/bin/time,
# python3-ezdxf, valgrind for the profile.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
base=${QUORLIN_BASE_BUILD_DIR:-$root/build-base-discovery}
base_commit=${BENCH_BASE_COMMIT:-3e6f036}
runs=${BENCH_RUNS:-5}
bench=$root/tests/bench
drawings=$build/bench
python=/usr/bin/python3

"$bench/bench-deps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
ensure_builds "$base_commit" build-base-discovery-src

mkdir -p "$drawings"
make_drawing() { # make_drawing NAME SCRIPT ARGUMENTS...
  local name=$1 script=$2
  shift 2
  [ -f "$drawings/$name" ] || "$python" "$bench/$script" "$drawings/$name" "$@" >/dev/null
}
make_drawing mixed.dxf make_mixed_frames.py
make_drawing mixed-blank.dxf make_mixed_frames.py 5000 1000000 20
make_drawing outside.dxf make_outside_frames.py

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home
# Command 2: Enter traverses, the popup keeps "当前模型" and the dialog is cancelled. With CELLS
# the dialog's list is written out before: only in runs of their own, left out of the timing, since
# writing 40,000 cells out is the comparison's work, not the command's.
script() { # script CELLS [elapsed]: command 2's script (CELLS empty: no list), on standard output
  local cells=$1 timing=${2:-}
  {
    [ -n "$timing" ] && echo '::elapsed'
    printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0'
    [ -n "$cells" ] && echo "::dialog 712 cells 1164 $cells"
    echo '::dialog 712 click 2'
    [ -n "$timing" ] && echo '::elapsed'
    true
  }
}
printf '\n' >"$work/none.txt"

in_turn() { # in_turn FILE:COMMAND_VARIABLE...: one warm-up of each command, then $runs rounds in turn
  local pair file var
  for pair in "$@"; do
    : >"${pair%%:*}"
    var=${pair#*:}[@]
    "${!var}" >/dev/null 2>&1 || true
  done
  for ((i = 0; i < runs; i++)); do
    for pair in "$@"; do
      file=${pair%%:*} var=${pair#*:}[@]
      timed "$file" "${!var}"
    done
  done
}

describe() { echo "$1 ($(grep -m1 CMAKE_BUILD_TYPE: "$1/CMakeCache.txt" 2>/dev/null | cut -d= -f2))"; }
echo "After: $(describe "$build"), $(git -C "$root" describe --always --dirty 2>/dev/null || echo unknown);" \
  "before: $(describe "$base"), $base_commit; $(nproc) processors, CPUs allowed" \
  "$(taskset -pc $$ 2>/dev/null | awk -F': ' '{ print $2 }'); medians of $runs rounds; $(date -u '+%F %H:%M') UTC"
echo
echo "| command 2 beyond the load | load s (after, before) | after s | before s | after / load | processor s (after, before) | inside the process s | frames | load average |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
# The sheets each drawing holds that discovery lists (the empty ones of mixed-blank.dxf left out).
declare -A sheets=([mixed]=5000 [mixed-blank]=4980 [outside]=5000)
for name in mixed mixed-blank outside; do
  drawing=$drawings/$name.dxf
  script "$work/$name-after.cells" >"$work/$name-after.txt"
  script "$work/$name-before.cells" >"$work/$name-before.txt"
  script "" >"$work/$name.txt"
  script "" elapsed >"$work/$name-elapsed.txt"
  a_found=("$build/host/app/quorlin-host" --console --load "$build/Quorlin.so" --script "$work/$name.txt" "$drawing")
  a_none=("$build/host/app/quorlin-host" --console --load "$build/Quorlin.so" --script "$work/none.txt" "$drawing")
  b_found=("$base/host/app/quorlin-host" --console --load "$base/Quorlin.so" --script "$work/$name.txt" "$drawing")
  b_none=("$base/host/app/quorlin-host" --console --load "$base/Quorlin.so" --script "$work/none.txt" "$drawing")
  "$build/host/app/quorlin-host" --console --load "$build/Quorlin.so" --script "$work/$name-after.txt" "$drawing" \
    >/dev/null 2>&1 || { echo "failed: command 2 on $name.dxf, the build after" >&2; exit 1; }
  "$base/host/app/quorlin-host" --console --load "$base/Quorlin.so" --script "$work/$name-before.txt" "$drawing" \
    >/dev/null 2>&1 || { echo "failed: command 2 on $name.dxf, the build before" >&2; exit 1; }
  avg=$(load_average)
  # Each build's rounds apart: a run follows a run of its own build.
  in_turn "$work/af:a_found" "$work/an:a_none"
  in_turn "$work/bf:b_found" "$work/bn:b_none"
  cmp -s "$work/$name-after.cells" "$work/$name-before.cells" ||
    { echo "the builds find different frames on $name.dxf" >&2; exit 1; }
  frames=$(awk -F'\t' '{ print $1 }' "$work/$name-after.cells" | sort -u | wc -l)
  [ "$frames" = "${sheets[$name]}" ] || echo "$name.dxf: $frames rows, ${sheets[$name]} sheets drawn" \
    "(if the drawing predates its script, delete it to draw it again)" >&2
  : >"$work/inside"
  for ((i = 0; i < runs; i++)); do
    "$build/host/app/quorlin-host" --console --load "$build/Quorlin.so" --script "$work/$name-elapsed.txt" "$drawing" 2>&1 |
      awk '/^::elapsed / { t[++n] = $2 } END { if (n == 2) print t[2] - t[1] }' >>"$work/inside"
  done
  awk -v n="$name" -v a="$(differences "$work/af" "$work/an" | median)" -v b="$(differences "$work/bf" "$work/bn" | median)" \
    -v pa="$(differences "$work/af" "$work/an" 3 | median)" -v pb="$(differences "$work/bf" "$work/bn" 3 | median)" \
    -v la="$(column "$work/an" 1 | median)" -v lb="$(column "$work/bn" 1 | median)" -v i="$(median <"$work/inside")" \
    -v f="$frames" -v l="$avg" 'BEGIN {
    printf "| %s.dxf | %.2f, %.2f | %.2f | %.2f | %.2f | %.2f, %.2f | %.2f | %d | %s |\n", n, la, lb, a, b, a / la, pa, pb, i, f, l }'
done

[ "${BENCH_PROFILE:-0}" = 1 ] || exit 0
echo
# Instruction counts (callgrind), each run alone: command 2 against no command on 100,000-entity
# versions of the drawings.
instructions() { # instructions COMMAND...: the instructions callgrind counts for one run
  valgrind --tool=callgrind --callgrind-out-file="$work/cg" "$@" >/dev/null 2>&1
  awk '/^totals:/ { print $2 }' "$work/cg"
}
make_drawing mixed-100k.dxf make_mixed_frames.py 500 100000
make_drawing mixed-blank-100k.dxf make_mixed_frames.py 500 100000 4
make_drawing outside-100k.dxf make_outside_frames.py 500 100000
echo "| instructions of command 2 beyond the load (callgrind, millions) | after | before |"
echo "|---|---:|---:|"
for name in mixed-100k mixed-blank-100k outside-100k; do
  script "" >"$work/$name.txt"
  for side in a b; do
    dir=$build
    [ "$side" = b ] && dir=$base
    found=$(instructions "$dir/host/app/quorlin-host" --console --load "$dir/Quorlin.so" --script "$work/$name.txt" \
      "$drawings/$name.dxf")
    none=$(instructions "$dir/host/app/quorlin-host" --console --load "$dir/Quorlin.so" --script "$work/none.txt" \
      "$drawings/$name.dxf")
    eval "count_$side=$((found - none))"
  done
  awk -v n="$name" -v a="$count_a" -v b="$count_b" 'BEGIN { printf "| %s.dxf | %.0f | %.0f |\n", n, a / 1e6, b / 1e6 }'
done
