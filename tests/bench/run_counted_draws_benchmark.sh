#!/usr/bin/env bash
# Drawings whose entities cost much work inside one draw (make_counted_draws.py), the build after
# and the build before in turn, BENCH_RUNS rounds (default 1), medians of the whole process (wall
# seconds, peak memory, processor seconds) and how each run ended (cut: it told a bound; whole):
#   - "-plot" of the A3 sheet to PDF (the example plotter) of the dimension over arrays of nothing
#     and of the array of dimensions;
#   - command 2 (the generic batch), Enter traversing the model, OK in its dialog: the plot of the
#     sheets it finds in the array of closed splines;
#   - "-plot" of the A3 sheet to PNG (the example plotter, 1680 x 1188) of the picture array.
# The build before gets BENCH_BEFORE_LIMIT seconds (default 90), every run BENCH_MEMORY_LIMIT
# kilobytes of address space (default 4 GB). BENCH_CASES, a pattern (grep -E), keeps only the cases
# whose names it matches.
#
#   QUORLIN_BASE_BUILD_DIR=/path/to/build-before taskset -c 0 tests/bench/run_counted_draws_benchmark.sh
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
memory=${BENCH_MEMORY_LIMIT:-4000000}

source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
ensure_builds "$base_commit" build-base-src

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home
/usr/bin/python3 "$root/tests/bench/make_counted_draws.py" "$work" >/dev/null
plot_script() { # DEVICE MEDIUM FILE
  printf -- '-plot\ny\nModel\n%s\n%s\nM\nL\nN\nW\n0,0\n420,297\n' "$1" "$2"
  printf -- 'F\nC\nY\n\nY\nA\n%s/%s\nN\nY\n' "$work" "$3"
}
plot_script Quorlin_PDF.pc3 'ISO_A3_(420.00_x_297.00_MM)' sheet.pdf >"$work/plot.txt"
plot_script Quorlin_PNG.pc3 A3_1680x1188 sheet.png >"$work/png.txt"
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 1' '::msgbox OK' >"$work/frames.txt"

# one BUILD SCRIPT DRAWING SECONDS: "wall-seconds peak-KB processor-seconds cut|whole" of one run
# (cut: it told a bound), "killed at SECONDS s: processor-seconds, peak-MB" (read from /proc just
# before the kill) past the time limit, or "failed".
one() {
  local load=()
  [ "$2" = "$work/frames.txt" ] && load=(--load "$1/Quorlin.so")
  rm -f "$work/time"
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" prlimit --as="$((memory * 1024))" "$1/host/app/quorlin-host" \
    --console "${load[@]}" --script "$2" "$work/$3" >"$work/out" 2>&1 &
  local timer=$! start=$SECONDS host=""
  while kill -0 "$timer" 2>/dev/null; do
    [ -n "$host" ] || host=$(pgrep -P "$timer" || true)
    if ((SECONDS - start >= $4)) && [ -n "$host" ] && [ -r "/proc/$host/stat" ]; then
      local stat=()
      read -r -a stat <"/proc/$host/stat"
      local peak
      peak=$(awk '/VmHWM/ { print $2 }' "/proc/$host/status")
      kill "$host"
      wait "$timer" 2>/dev/null || true
      printf 'killed at %s s: %.1f s, %d MB\n' "$4" \
        "$(echo "(${stat[13]} + ${stat[14]}) / $(getconf CLK_TCK)" | bc -l)" $((peak / 1024))
      return
    fi
    sleep 0.2
  done
  local status=0
  wait "$timer" || status=$?
  if [ "$status" = 0 ]; then
    local ended=whole
    grep -qE '已达上限|未能逐' "$work/out" && ended=cut
    awk -v ended=$ended '{ print $1, $2, $3 + $4, ended }' "$work/time"
  else
    echo failed
  fi
}

echo "load average before: $(load_average)"
run_cases "plot, dimension over arrays of nothing:plot.txt:dimension_over_nothing.dxf" \
  "plot, dimension array:plot.txt:dimension_array.dxf" \
  "command 2 and its plot, spline ring:frames.txt:spline_ring.dxf" \
  "PNG, picture array:png.txt:picture_array.dxf"
echo "load average after: $(load_average)"
