#!/usr/bin/env bash
# Loading drawings of three kinds against ezdxf.readfile, and the generic batch's sheet discovery on a
# drawing as other programs draw them, each beside the same figure of the build before this work.
#
# - Loading: `quorlin-host --info` (reads the drawing, then describes it) against ezdxf.readfile on
#   texts.dxf, blocks.dxf and hatches.dxf (make_load_kinds.py, 200,000 model-space entities each):
#   wall time and peak memory (maximum resident set size); the host after, ezdxf and the host
#   before run in turn (A B C A B C ...) after one warm-up of each, BENCH_RUNS rounds (default 5),
#   medians.
# - Discovery: command 2 up to its dialog on outside.dxf (make_outside_frames.py: 5,000 frames in
#   1,000,000 entities, one of them a sheet of notes whose contents the point index misses), beyond
#   the same drawing loaded with no command: the median of the pairwise differences, wall and
#   processor time (user and system), each build's rounds on their own; and, for the build
#   after, the command alone timed inside the process by `::elapsed` script lines around it.
# - With BENCH_PROFILE=1, callgrind's instruction counts (repeatable on a busy machine) of loading each
#   drawing and of command 2 on a 100,000-entity outside drawing (500 frames), both builds.
#
# Each line carries the one-minute load average taken when its runs began. Pin it to quiet cores:
#   taskset -c 0,1 tests/bench/run_load_kinds_benchmark.sh
# QUORLIN_BUILD_DIR: the build measured (default build/, RelWithDebInfo as scripts/build.sh makes it).
# QUORLIN_BASE_BUILD_DIR: the build before (default build-base/); when it lacks the host, the base
# commit (BENCH_BASE_COMMIT, default 0e72f1d) is exported into build-base-src/ and built there.
# Needs (tests/bench/bench-deps.sh installs what is missing): /usr/bin/time, python3-ezdxf, valgrind
# for the profile.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
base=${QUORLIN_BASE_BUILD_DIR:-$root/build-base}
base_commit=${BENCH_BASE_COMMIT:-0e72f1d}
runs=${BENCH_RUNS:-5}
bench=$root/tests/bench
drawings=$build/bench
python=/usr/bin/python3

"$bench/bench-deps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
ensure_builds "$base_commit" build-base-src

mkdir -p "$drawings"
for kind in texts blocks hatches; do
  [ -f "$drawings/$kind.dxf" ] || "$python" "$bench/make_load_kinds.py" "$kind" "$drawings/$kind.dxf" >/dev/null
done
[ -f "$drawings/outside.dxf" ] || "$python" "$bench/make_outside_frames.py" "$drawings/outside.dxf" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A scratch home: the host profile names a copy of the example plotters.
bench_home
# Command 2: Enter traverses, the popup keeps "当前模型", the dialog is cancelled; and no command.
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 click 2' >"$work/found.txt"
printf '\n' >"$work/none.txt"
# The same command between two elapsed lines: its time inside one process (the build after only).
printf '%s\n' '::elapsed' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 click 2' '::elapsed' \
  >"$work/elapsed.txt"

# in_turn FILE:COMMAND_VARIABLE...: one warm-up of each command, then $runs rounds of all in turn.
in_turn() {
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
echo "| drawing | entities | quorlin s (before) | ezdxf.readfile s | ezdxf / quorlin (before) | quorlin MB (before) | ezdxf MB | quorlin / ezdxf memory (before) | load average |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
for kind in texts blocks hatches; do
  drawing=$drawings/$kind.dxf
  after=("$build/host/app/quorlin-host" --info "$drawing")
  ezdxf=("$python" -c 'import sys, ezdxf; ezdxf.readfile(sys.argv[1])' "$drawing")
  before=("$base/host/app/quorlin-host" --info "$drawing")
  avg=$(load_average)
  in_turn "$work/after:after" "$work/ezdxf:ezdxf" "$work/before:before"
  entities=$("$python" - "$drawing" <<'COUNT'
import sys
# Model-space entities: records of the ENTITIES section other than attributes, vertices and ends.
inside, count = False, 0
with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
    lines = iter(f)
    for code in lines:
        value = next(lines).strip()
        if code.strip() != "0":
            continue
        if value == "SECTION":
            code, value = next(lines), next(lines).strip()
            inside = value == "ENTITIES"
        elif value == "ENDSEC":
            inside = False
        elif inside and value not in ("ATTRIB", "VERTEX", "SEQEND"):
            count += 1
print(count)
COUNT
)
  ta=$(column "$work/after" 1 | median) te=$(column "$work/ezdxf" 1 | median) tb=$(column "$work/before" 1 | median)
  ma=$(column "$work/after" 2 | median) me=$(column "$work/ezdxf" 2 | median) mb=$(column "$work/before" 2 | median)
  awk -v k="$kind" -v n="$entities" -v ta="$ta" -v te="$te" -v tb="$tb" -v ma="$ma" -v me="$me" -v mb="$mb" -v l="$avg" 'BEGIN {
    printf "| %s.dxf | %d | %.2f (%.2f) | %.2f | %.1f (%.1f) | %.0f (%.0f) | %.0f | %.2f (%.2f) | %s |\n",
      k, n, ta, tb, te, te / ta, te / tb, ma / 1024, mb / 1024, me / 1024, ma / me, mb / me, l }'
done
echo

# Discovery: each build's command 2 against its own load with no command, the builds in turn.
outside=$drawings/outside.dxf
a_found=("$build/host/app/quorlin-host" --console --load "$build/Quorlin.so" --script "$work/found.txt" "$outside")
a_none=("$build/host/app/quorlin-host" --console --load "$build/Quorlin.so" --script "$work/none.txt" "$outside")
b_found=("$base/host/app/quorlin-host" --console --load "$base/Quorlin.so" --script "$work/found.txt" "$outside")
b_none=("$base/host/app/quorlin-host" --console --load "$base/Quorlin.so" --script "$work/none.txt" "$outside")
avg=$(load_average)
# Each build's rounds apart: a run follows a run of its own build, never the other build's, whose
# much larger memory the system is still taking back when the next run starts.
in_turn "$work/af:a_found" "$work/an:a_none"
in_turn "$work/bf:b_found" "$work/bn:b_none"
echo "| command 2 on outside.dxf (5,000 frames, 1,000,000 entities), beyond the load | after | before | load average |"
echo "|---|---:|---:|---:|"
awk -v a="$(differences "$work/af" "$work/an" | median)" -v b="$(differences "$work/bf" "$work/bn" | median)" \
  -v pa="$(differences "$work/af" "$work/an" 3 | median)" -v pb="$(differences "$work/bf" "$work/bn" 3 | median)" \
  -v la="$(column "$work/an" 1 | median)" -v lb="$(column "$work/bn" 1 | median)" -v l="$avg" 'BEGIN {
  printf "| wall s (load alone: %.2f s after, %.2f s before) | %.2f | %.2f | %s |\n", la, lb, a, b, l
  printf "| processor s | %.2f | %.2f | %s |\n", pa, pb, l }'
# Inside the process: the second elapsed line less the first, so no load is taken away.
: >"$work/inside"
for ((i = 0; i < runs; i++)); do
  "$build/host/app/quorlin-host" --console --load "$build/Quorlin.so" --script "$work/elapsed.txt" "$outside" 2>&1 |
    awk '/^::elapsed / { t[++n] = $2 } END { if (n == 2) print t[2] - t[1] }' >>"$work/inside"
done
awk -v m="$(median <"$work/inside")" -v l="$(load_average)" \
  'BEGIN { printf "| wall s inside the process, between elapsed lines around the command | %.2f | | %s |\n", m, l }'

[ "${BENCH_PROFILE:-0}" = 1 ] || exit 0
echo
# Instruction counts (callgrind), each run alone: the loads, and command 2 against no command on a
# 100,000-entity outside drawing.
small=$drawings/outside-100k.dxf
[ -f "$small" ] || "$python" "$bench/make_outside_frames.py" "$small" 500 100000 >/dev/null
instructions() { # instructions COMMAND...: the instructions callgrind counts for one run
  valgrind --tool=callgrind --callgrind-out-file="$work/cg" "$@" >/dev/null 2>&1
  awk '/^totals:/ { print $2 }' "$work/cg"
}
echo "| instructions (callgrind, millions) | after | before |"
echo "|---|---:|---:|"
for kind in texts blocks hatches; do
  a=$(instructions "$build/host/app/quorlin-host" --info "$drawings/$kind.dxf")
  b=$(instructions "$base/host/app/quorlin-host" --info "$drawings/$kind.dxf")
  awk -v k="$kind" -v a="$a" -v b="$b" 'BEGIN { printf "| load %s.dxf | %.0f | %.0f |\n", k, a / 1e6, b / 1e6 }'
done
for side in a b; do
  dir=$build
  [ "$side" = b ] && dir=$base
  found=$(instructions "$dir/host/app/quorlin-host" --console --load "$dir/Quorlin.so" --script "$work/found.txt" "$small")
  none=$(instructions "$dir/host/app/quorlin-host" --console --load "$dir/Quorlin.so" --script "$work/none.txt" "$small")
  eval "disc_$side=$((found - none))"
done
awk -v a="$disc_a" -v b="$disc_b" 'BEGIN { printf "| command 2 on outside-100k.dxf (500 frames), beyond the load | %.0f | %.0f |\n", a / 1e6, b / 1e6 }'
