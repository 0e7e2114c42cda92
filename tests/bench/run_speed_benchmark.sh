#!/usr/bin/env bash
# The speed figures of docs/BENCHMARKS.md, each side by side with its anchor in one run, in one
# command: loading a big drawing against ezdxf.readfile, a batch sheet on drawings that hold all
# their sheets (100 sheets, and 1,000 sheets in 1,000,000 entities) against ezdxf's drawing add-on,
# and the sheet discovery of the frame-type batch (1,000 title-block frames in 200,000 entities)
# and of the generic batch (5,000 frames in 1,000,000 entities).
#
# Whole processes are timed with /usr/bin/time, the two commands of a pair in turn (A B A B ...),
# BENCH_RUNS pairs (default 5); the figures are medians, and each line carries the one-minute load
# average taken when its pairs began. Costs beyond the load are medians of the pairwise
# differences: a run that does the work against the same run that stops before it. Wall times
# and processor times (user and system, which a busy machine disturbs far less) are both given.
#
# Needs (tests/bench/bench-deps.sh installs what is missing): /usr/bin/time, /usr/bin/python3
# with python3-ezdxf (drawings, anchors) and python3-matplotlib (the drawing add-on's anchor).
# Usage: tests/bench/run_speed_benchmark.sh   (QUORLIN_BUILD_DIR: the build measured, default
#        build/; BENCH_RUNS pairs; BENCH_EZDXF_SHEETS sheets drawn by ezdxf, default 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
runs=${BENCH_RUNS:-5}
ezdxf_sheets=${BENCH_EZDXF_SHEETS:-10}
bench=$root/tests/bench
drawings=$build/bench
host=$build/host/app/quorlin-host
module=$build/Quorlin.so
python=/usr/bin/python3

"$bench/bench-deps.sh"
# A folder holding only the two programs (a copy of another build) is measured as it is.
if [ -f "$build/build.ninja" ] || [ ! -x "$host" ] || [ ! -f "$module" ]; then
  [ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target quorlin-host Quorlin >/dev/null
fi

mkdir -p "$drawings"
make() { # make NAME GENERATOR ARGS...: the drawing $drawings/NAME unless it exists
  local name=$1 generator=$2
  shift 2
  [ -f "$drawings/$name" ] || "$python" "$bench/$generator" "$drawings/$name" "$@" >/dev/null
}
make big.dxf make_big.py
make hundred.dxf make_sheets.py 100
make thousand.dxf make_sheets.py 1000 --total 1000000
make frames.dxf make_sheets.py 5000 --lines 158 --total 1000000
make title_frames.dxf make_title_frames.py 1000 200000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
# A scratch home; the title-block library is the frame-type batch's test library (frames "TK_FB").
bench_home
cp "$root/tests/fixtures/frame_batch.tk" "$APPDATA/Zenkor/BPlot_TK.tk"

# Console scripts: the generic batch (Enter traverses, the popup keeps "当前模型") plotting every
# sheet to PDF, the same stopped at its dialog, the frame-type batch stopped at its dialog, and none.
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 click 1' >"$work/batch.txt"
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 click 2' >"$work/found.txt"
printf '%s\n' ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 806 click 2' >"$work/frames.txt"
printf '\n' >"$work/none.txt"

# pair A_FILE B_FILE: runs "$a_command" and "$b_command" in turn $runs times (one warm-up of each
# first, not counted); `before` (a command, may be empty) runs before each A outside the clock.
pair() {
  local a=$1 b=$2
  : >"$a"
  : >"$b"
  ${before:-true}
  "${a_command[@]}" >/dev/null 2>&1 || true
  "${b_command[@]}" >/dev/null 2>&1 || true
  for ((i = 0; i < runs; i++)); do
    ${before:-true}
    timed "$a" "${a_command[@]}"
    timed "$b" "${b_command[@]}"
  done
}

echo "Build measured: $build ($(grep -m1 CMAKE_BUILD_TYPE: "$build/CMakeCache.txt" 2>/dev/null | cut -d= -f2)," \
  "$(git -C "$root" describe --always --dirty 2>/dev/null || echo unknown));" \
  "$(nproc) processors; medians of $runs pairs; $(date -u '+%F %H:%M') UTC"
echo

# Loading: the host reads and describes the drawing, ezdxf reads it.
cp "$drawings/big.dxf" "$work/big.dxf"
entities=$(grep -c '^AcDbEntity$' "$work/big.dxf" || true)
a_command=("$host" --info "$work/big.dxf")
b_command=("$python" -c 'import sys, ezdxf; ezdxf.readfile(sys.argv[1])' "$work/big.dxf")
avg=$(load_average)
pair "$work/load-host" "$work/load-ezdxf"
th=$(column "$work/load-host" 1 | median) te=$(column "$work/load-ezdxf" 1 | median)
mh=$(column "$work/load-host" 2 | median) me=$(column "$work/load-ezdxf" 2 | median)
echo "| figure | quorlin | anchor | anchor / quorlin | load average |"
echo "|---|---:|---:|---:|---:|"
awk -v th="$th" -v te="$te" -v mh="$mh" -v me="$me" -v n="$entities" -v l="$avg" 'BEGIN {
  printf "| load big.dxf (%d records), s: `quorlin-host --info` / `ezdxf.readfile` | %.2f | %.2f | %.1f | %s |\n", n, th, te, te / th, l
  printf "| load big.dxf, peak memory MB | %.0f | %.0f | %.2f (quorlin / anchor) | %s |\n", mh / 1024, me / 1024, mh / me, l }'

# A batch sheet: the batch that plots every sheet against the same batch cancelled at its dialog.
for pair in hundred:100 thousand:1000; do
  drawing=${pair%:*} sheets=${pair#*:}
  rm -rf "$work/$drawing" && mkdir -p "$work/$drawing"
  cp "$drawings/$drawing.dxf" "$work/$drawing/$drawing.dxf"
  a_command=("$host" --console --load "$module" --script "$work/batch.txt" "$work/$drawing/$drawing.dxf")
  b_command=("$host" --console --load "$module" --script "$work/found.txt" "$work/$drawing/$drawing.dxf")
  before="rm -rf $work/$drawing/PDF"
  avg=$(load_average)
  pair "$work/batch-$drawing" "$work/found-$drawing"
  before=""
  made=$(find "$work/$drawing/PDF" -name '*.pdf' | wc -l)
  [ "$made" = "$sheets" ] || { echo "the batch on $drawing.dxf made $made PDFs, not $sheets" >&2; exit 1; }
  per=$(differences "$work/batch-$drawing" "$work/found-$drawing" | median)
  cpu=$(differences "$work/batch-$drawing" "$work/found-$drawing" 3 | median)
  total=$(column "$work/batch-$drawing" 1 | median)
  found=$(column "$work/found-$drawing" 1 | median)
  records=$(grep -c '^AcDbEntity$' "$work/$drawing/$drawing.dxf" || true)
  awk -v p="$per" -v c="$cpu" -v n="$sheets" -v t="$total" -v f="$found" -v r="$records" -v l="$avg" -v d="$drawing" 'BEGIN {
    printf "| %s.dxf: %d sheets, %d entities: ms per sheet (batch minus the batch cancelled) | %.1f | | | %s |\n", d, n, r, p * 1000 / n, l
    printf "| %s.dxf: processor ms per sheet (user and system) | %.1f | | | %s |\n", d, c * 1000 / n, l
    printf "| %s.dxf: whole batch, s (load and discovery alone: %.2f s) | %.2f | | | %s |\n", d, f, t, l }'
  eval "per_$drawing=\$(awk -v p=\"\$per\" -v n=\"\$sheets\" 'BEGIN { print p / n }')"
  eval "cpu_$drawing=\$(awk -v p=\"\$cpu\" -v n=\"\$sheets\" 'BEGIN { print p / n }')"
done

# The anchor per sheet: ezdxf's drawing add-on in one process on the 100-sheet drawing.
avg=$(load_average)
for ((i = 0; i < runs; i++)); do
  "$python" "$bench/ezdxf_sheets.py" "$drawings/hundred.dxf" "$ezdxf_sheets" "$work/ezdxf" 2>/dev/null
done >"$work/ezdxf-sheets"
te=$(column "$work/ezdxf-sheets" 1 | median)
tc=$(column "$work/ezdxf-sheets" 2 | median)
awk -v q="$per_hundred" -v e="$te" -v qc="$cpu_hundred" -v ec="$tc" -v k="$ezdxf_sheets" -v l="$avg" 'BEGIN {
  printf "| a sheet of hundred.dxf, ms: quorlin batch / ezdxf drawing add-on (%d sheets, one process) | %.1f | %.0f | %.0f | %s |\n", k, q * 1000, e * 1000, e / q, l
  printf "| the same in processor ms | %.1f | %.0f | %.0f | %s |\n", qc * 1000, ec * 1000, ec / qc, l }'
awk -v a="$per_hundred" -v b="$per_thousand" -v c="$cpu_hundred" -v d="$cpu_thousand" 'BEGIN {
  printf "| per-sheet cost, thousand.dxf / hundred.dxf: wall, processor | %.2f, %.2f | | | |\n", b / a, d / c }'

# Discovery: the command up to its dialog against the same drawing loaded with no command.
discovery() { # discovery LABEL DRAWING SCRIPT
  local label=$1 drawing=$2 script=$3
  a_command=("$host" --console --load "$module" --script "$script" "$drawings/$drawing")
  b_command=("$host" --console --load "$module" --script "$work/none.txt" "$drawings/$drawing")
  avg=$(load_average)
  pair "$work/disc-a" "$work/disc-b"
  local d c load
  d=$(differences "$work/disc-a" "$work/disc-b" | median)
  c=$(differences "$work/disc-a" "$work/disc-b" 3 | median)
  load=$(column "$work/disc-b" 1 | median)
  awk -v d="$d" -v c="$c" -v s="$load" -v l="$avg" -v t="$label" 'BEGIN {
    printf "| %s, s beyond the load (load alone: %.2f s); processor s | %.2f; %.2f | | | %s |\n", t, s, d, c, l }'
}
discovery "command 4 (frame-type batch): 1,000 title-block frames in 200,000 entities listed" \
  title_frames.dxf "$work/frames.txt"
discovery "command 2 (generic batch): 5,000 frames in 1,000,000 entities found" frames.dxf "$work/found.txt"
