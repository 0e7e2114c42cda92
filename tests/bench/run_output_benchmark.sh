#!/usr/bin/env bash
# The plot's output stage (make_output_drawings.py), the build after and the build before in turn,
# BENCH_RUNS rounds (default 1), medians of the whole process (wall seconds, peak memory, processor
# seconds) and how each plot ended:
#   - the 32,767 x 32,767 copies of a square of lines plotted whole (every copy drawing its four
#     sides) to the example PNG plotter and to the example PDF plotter;
#   - 3,000 x 3,000 copies in one place of a 512 x 512 picture to the example PDF plotter, to the
#     example PNG plotter and to an EPS device;
#   - 3,000 x 3,000 copies in one place of a text of 60 letters to a PLT device;
#   - 12 and 24 definitions of one picture of 10,000 x 10,000 pixels, each image partly on the
#     sheet, to the example PDF plotter;
#   - a 200 x 200 picture placed from x = 380 on the A3 frame 0-420, to the example PDF plotter.
# How a plot ended: "whole", "cut" (its page told what it left out), "bound" (its file stopped at
# the bound of its bytes), "refused" (no file, the reason told), "stopped" (past the time limit) or
# "failed" (no file and no reason: out of memory, killed by a file size limit).
#
#   taskset -c 2,3 tests/bench/run_output_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default 0e82ea5, is
# exported into build-base-src/ and built there). BENCH_BEFORE_LIMIT: the seconds the build before
# gets for a plot (default 300); BENCH_MEMORY_LIMIT: the address space each run gets in kilobytes
# (default 8 GB); BENCH_FILE_LIMIT: the largest file a run may write, in kilobytes (default 4 GB).
# BENCH_CASES, a pattern (grep -E), keeps only the cases whose names it matches.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
base=${QUORLIN_BASE_BUILD_DIR:-$root/build-base}
base_commit=${BENCH_BASE_COMMIT:-0e82ea5}
runs=${BENCH_RUNS:-1}
limit=${BENCH_BEFORE_LIMIT:-300}
memory=${BENCH_MEMORY_LIMIT:-8000000}
files=${BENCH_FILE_LIMIT:-4000000}

source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
ensure_builds "$base_commit" build-base-src

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home
cp "$root"/tests/fixtures/plot/pc3/Z_EPS.pc3 "$root"/tests/fixtures/plot/pc3/Z_PLT.pc3 \
  "$root"/tests/fixtures/plot/pmp/Z_EPS.pmp "$root"/tests/fixtures/plot/pmp/Z_PLT.pmp "$work/plotters/"
/usr/bin/python3 "$root/tests/bench/make_output_drawings.py" "$work" >/dev/null

# script NAME DEVICE MEDIUM LOWER UPPER EXTENSION: the "-plot" answers for the window LOWER-UPPER of
# model space fitted and centred on the medium, to $work/NAME/out.EXTENSION; devices that can print
# are told to plot to a file.
script() {
  local to_file=()
  [[ "$2" == Z_* ]] && to_file=(Y)
  mkdir -p "$work/$1"
  printf '%s\n' -plot y Model "$2" "$3" M L N W "$4" "$5" F C N . Y A "${to_file[@]}" "$work/$1/out.$6" N Y \
    >"$work/$1/script.txt"
}

# one BUILD NAME DRAWING SECONDS: "wall-seconds peak-KB processor-seconds how" of one run.
one() {
  local dir=$work/$2
  rm -f "$dir"/out.* "$dir"/.save-*
  if (cd "$work" && timeout "$4" prlimit --as="$((memory * 1024))" --fsize="$((files * 1024))" \
    /usr/bin/time -f '%e %M %U %S' -o "$dir/time" \
    "$1/host/app/quorlin-host" --console --script "$dir/script.txt" "$work/$3" >"$dir/transcript" 2>&1); then
    local how=whole
    if grep -q '输出文件已达上限' "$dir/transcript"; then
      how=bound
      ls "$dir"/out.* >/dev/null 2>&1 || how=refused
    elif ! ls "$dir"/out.* >/dev/null 2>&1; then
      how=failed
      grep -q '不能出图' "$dir/transcript" && how=refused
    elif grep -q '未画出\|未输出' "$dir/transcript"; then
      how=cut
    fi
    awk -v how=$how '{ print $1, $2, $3 + $4, how }' "$dir/time"
  elif [ $? -eq 124 ]; then
    echo stopped
  else
    echo failed
  fi
}

png=Quorlin_PNG.pc3:A3_\(1680.00_x_1188.00_Pixels\)
pdf=Quorlin_PDF.pc3:ISO_A3_\(420.00_x_297.00_MM\)
a3=0,0:420,297
echo "load average before: $(load_average)"
for case in "hole array whole, PNG:$png:-300,-300:733,733:overlapping_squares.dxf:png" \
  "hole array whole, PDF:$pdf:-300,-300:733,733:overlapping_squares.dxf:pdf" \
  "image array, PDF:$pdf:$a3:image_array.dxf:pdf" "image array, PNG:$png:$a3:image_array.dxf:png" \
  "image array, EPS:Z_EPS.pc3:P_(420.00_x_297.00_MM):$a3:image_array.dxf:eps" \
  "text array, PLT:Z_PLT.pc3:P_(420.00_x_297.00_MM):$a3:text_array.dxf:plt" \
  "12 pictures of 10,000 x 10,000, PDF:$pdf:$a3:pictures_12.dxf:pdf" \
  "24 pictures of 10,000 x 10,000, PDF:$pdf:$a3:pictures_24.dxf:pdf" \
  "straddling image, PDF:$pdf:$a3:straddling_image.dxf:pdf"; do
  IFS=: read -r name device medium lower upper drawing extension <<<"$case"
  grep -qE "${BENCH_CASES:-.}" <<<"$name" || continue
  key=$(tr 'A-Z' 'a-z' <<<"$name" | tr -c 'a-z0-9\n' _)
  script "$key" "$device" "$medium" "$lower" "$upper" "$extension"
  : >"$work/after"
  : >"$work/before"
  for ((i = 0; i < runs; i++)); do
    one "$build" "$key" "$drawing" 3600 >>"$work/after"
    one "$base" "$key" "$drawing" "$limit" >>"$work/before"
  done
  row "$name, after" "$work/after"
  row "$name, before" "$work/before"
done
echo "load average after: $(load_average)"
