#!/usr/bin/env bash
# Block arrays (make_arrays.py), the build after and the build before in turn, BENCH_RUNS rounds
# (default 3), medians of the whole process (wall seconds, peak memory, processor seconds):
#   - a pick on one copy (LIST) of the array of 60 x 60 copies of a 1,000-line block, and the same
#     pick on the same picture made of 3,600 plain block references;
#   - a plot to PDF of an A3 sheet holding 32,767 x 32,767 copies of a block whose line does not
#     plot (the build before gets BENCH_BEFORE_LIMIT seconds, default 120);
#   - a plot to PDF of an A3 sheet holding 3,000 x 3,000 copies of a text of 60 letters in one
#     place (each build gets BENCH_MEMORY_LIMIT kilobytes of address space, default 4 GB).
#
#   taskset -c 0,1 tests/bench/run_array_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default f7da759, is
# exported into build-base-src/ and built there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
base=${QUORLIN_BASE_BUILD_DIR:-$root/build-base}
base_commit=${BENCH_BASE_COMMIT:-f7da759}
runs=${BENCH_RUNS:-3}
limit=${BENCH_BEFORE_LIMIT:-120}
memory=${BENCH_MEMORY_LIMIT:-4000000}

source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
ensure_builds "$base_commit" build-base-src

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home
/usr/bin/python3 "$root/tests/bench/make_arrays.py" "$work" >/dev/null
printf 'LIST\n30.45,30.45\n\n' >"$work/pick.txt"
printf -- '-plot\ny\nModel\nQuorlin_PDF.pc3\nISO_A3_(420.00_x_297.00_MM)\nM\nL\nN\nW\n0,0\n420,297\n' >"$work/plot.txt"
printf -- 'F\nC\nY\n\nY\nA\n%s/sheet.pdf\nN\nY\n' "$work" >>"$work/plot.txt"

# one BUILD SCRIPT DRAWING SECONDS: "wall-seconds peak-KB processor-seconds" of one run, "stopped"
# past the time limit, or "failed" (out of memory, or no PDF from a plot).
one() {
  rm -f "$work/sheet.pdf"
  if timeout "$4" prlimit --as="$((memory * 1024))" /usr/bin/time -f '%e %M %U %S' -o "$work/time" \
    "$1/host/app/quorlin-host" --console --script "$2" "$work/$3" >"$work/out" 2>&1; then
    if [ "$2" = "$work/plot.txt" ] && [ ! -s "$work/sheet.pdf" ]; then
      echo failed
    else
      awk '{ print $1, $2, $3 + $4 }' "$work/time"
    fi
  elif [ $? -eq 124 ]; then
    echo stopped
  else
    echo failed
  fi
}

echo "load average before: $(load_average)"
for case in "pick array:pick.txt:picks_array.dxf" "pick references:pick.txt:picks_references.dxf" \
  "plot unseen array:plot.txt:unseen_array.dxf" "plot text array:plot.txt:text_array.dxf"; do
  IFS=: read -r name script drawing <<<"$case"
  : >"$work/after"
  : >"$work/before"
  for ((i = 0; i < runs; i++)); do
    one "$build" "$work/$script" "$drawing" 3600 >>"$work/after"
    one "$base" "$work/$script" "$drawing" "$limit" >>"$work/before"
  done
  row "$name, after" "$work/after"
  row "$name, before" "$work/before"
done
echo "load average after: $(load_average)"
