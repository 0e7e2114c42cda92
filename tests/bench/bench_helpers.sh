# Sourced by the benchmark scripts. They set `root` (the repository), and `work` (their scratch
# folder), `build` and `base` (the builds after and before), themselves or through bench_scratch and
# bench_before_after, before calling the others.

# A scratch home in $work/home, exported: the host profile names a copy of the example plotters and
# the repository's drivers; the plug-in's user-data folder is made.
bench_home() {
  export HOME=$work/home APPDATA=$work/home/AppData/Roaming LOCALAPPDATA=$work/home/AppData/Local
  export USERPROFILE=$work/home QT_QPA_PLATFORM=offscreen
  mkdir -p "$APPDATA/cadhost/r25.1/chs" "$APPDATA/Zenkor"
  cp -r "$root/examples/plotters" "$work/plotters"
  cat >"$APPDATA/cadhost/r25.1/chs/profile.txt" <<PROFILE
PrinterConfigDir=$work/plotters
PrinterDescDir=$work/plotters
PrinterStyleSheetDir=$work/plotters/styles
ACADDRV=$root/host/data/drv
PROFILE
}

# bench_scratch: a scratch folder `work`, removed at the end unless BENCH_KEEP is set, holding a
# scratch home (bench_home).
bench_scratch() {
  work=$(mktemp -d)
  trap '[ -n "${BENCH_KEEP:-}" ] || rm -rf "$work"' EXIT
  bench_home
}

# bench_before_after COMMIT RUNS LIMIT MEMORY: the set-up of a script that measures the build after
# and the build before in turn. `build` is QUORLIN_BUILD_DIR (default build/), `base`
# QUORLIN_BASE_BUILD_DIR (default build-base/; when it lacks the host, BENCH_BASE_COMMIT, default
# COMMIT, is exported into build-base-src/ and built there); `runs` is BENCH_RUNS (default RUNS),
# `limit` BENCH_BEFORE_LIMIT (the seconds the build before is given, default LIMIT) and `memory`
# BENCH_MEMORY_LIMIT (the kilobytes of address space every run is given, default MEMORY). Both
# builds are made when missing; then the scratch folder (bench_scratch).
bench_before_after() {
  build=${QUORLIN_BUILD_DIR:-$root/build}
  base=${QUORLIN_BASE_BUILD_DIR:-$root/build-base}
  runs=${BENCH_RUNS:-$2}
  limit=${BENCH_BEFORE_LIMIT:-$3}
  memory=${BENCH_MEMORY_LIMIT:-$4}
  ensure_builds "${BENCH_BASE_COMMIT:-$1}" build-base-src
  bench_scratch
}

# ensure_build SOURCE BUILD: the host and the plug-in built into BUILD (configured from SOURCE when
# it has no build.ninja yet), again in a build tree so that it matches its sources.
ensure_build() {
  local source=$1 dir=$2
  if [ -f "$dir/build.ninja" ] || [ ! -x "$dir/host/app/quorlin-host" ] || [ ! -f "$dir/Quorlin.so" ]; then
    [ -f "$dir/build.ninja" ] ||
      cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIN_TESTS=OFF >/dev/null
    cmake --build "$dir" --parallel "${BENCH_JOBS:-3}" --target quorlin-host Quorlin >/dev/null
  fi
}

# ensure_builds COMMIT SOURCE_FOLDER: $build from the repository, and $base, when it lacks the host,
# from COMMIT exported into SOURCE_FOLDER of the repository.
ensure_builds() {
  ensure_build "$root" "$build"
  if [ ! -x "$base/host/app/quorlin-host" ]; then
    mkdir -p "$root/$2"
    git -C "$root" archive "$1" | tar -x -C "$root/$2"
    ensure_build "$root/$2" "$base"
  fi
}

load_average() { cut -d' ' -f1 /proc/loadavg; }

# timed FILE COMMAND...: appends "wall-seconds peak-KB processor-seconds" of one run of COMMAND
# to FILE (processor time: user and system, which a loaded machine disturbs far less).
timed() {
  local file=$1
  shift
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  awk '{ print $1, $2, $3 + $4 }' "$work/time" >>"$file"
}

# limited_run SECONDS COMMAND...: one run of COMMAND, its output in $work/out, given $memory
# kilobytes of address space and pinned to processor $cpu where they are set, and killed at SECONDS
# (whole seconds) of wall time. Sets run_wall (seconds), run_peak (resident kilobytes) and
# run_processor (user and system seconds) as /usr/bin/time gives them, or, for a run killed, read
# from /proc just before the kill (its wall time the limit); and run_ended: whole, cut (a line of
# its output matches $cut_lines, grep -E), killed, or failed (an error status, out of memory among
# others).
limited_run() {
  local wall_limit=$1 pin=() cap=()
  shift
  [ -z "${cpu:-}" ] || pin=(taskset -c "$cpu")
  [ -z "${memory:-}" ] || cap=(prlimit --as="$((memory * 1024))")
  rm -f "$work/time"
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" "${pin[@]}" "${cap[@]}" "$@" >"$work/out" 2>&1 &
  # The timer's child is the command itself: taskset and prlimit run it in their own place.
  local timer=$! pid="" deadline=$((${EPOCHREALTIME/[.,]/} + wall_limit * 1000000)) stat=()
  while kill -0 "$timer" 2>/dev/null; do
    [ -n "$pid" ] || pid=$(pgrep -P "$timer" || true)
    if ((${EPOCHREALTIME/[.,]/} >= deadline)) && [ -n "$pid" ] &&
      read -r -a stat 2>/dev/null <"/proc/$pid/stat" &&
      run_peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null) && [ -n "$run_peak" ]; then
      run_processor=$(echo "(${stat[13]} + ${stat[14]}) / $(getconf CLK_TCK)" | bc -l)
      run_wall=$wall_limit
      run_ended=killed
      kill -KILL "$pid" 2>/dev/null || true
      wait "$timer" 2>/dev/null || true
      return
    fi
    sleep 0.1
  done
  local status=0
  wait "$timer" || status=$?
  # A command that ended with an error has /usr/bin/time say so on a line before the figures.
  run_wall=0 run_peak=0 run_processor=0
  [ ! -s "$work/time" ] ||
    read -r run_wall run_peak run_processor < <(awk 'END { print $1, $2, $3 + $4 }' "$work/time")
  run_ended=whole
  if ((status != 0)); then
    run_ended=failed
  elif [ -n "${cut_lines:-}" ] && grep -qE "$cut_lines" "$work/out"; then
    run_ended="cut"
  fi
}

# host_run BUILD SCRIPT DRAWING SECONDS: limited_run of BUILD's host running SCRIPT on
# $work/DRAWING, with BUILD's plug-in when SCRIPT's path matches $plugin_scripts (grep -E).
host_run() {
  local load=()
  if [ -n "${plugin_scripts:-}" ] && grep -qE "$plugin_scripts" <<<"$2"; then
    load=(--load "$1/Quorlin.so")
  fi
  limited_run "$4" "$1/host/app/quorlin-host" --console "${load[@]}" --script "$2" "$work/$3"
}

# run_figures: the run limited_run measured as run_cases and row take it: "wall-seconds peak-KB
# processor-seconds whole|cut", "killed at SECONDS s: processor-seconds s, peak-MB MB" or "failed".
run_figures() {
  case $run_ended in
  killed) printf 'killed at %s s: %.1f s, %d MB\n' "$run_wall" "$run_processor" $((run_peak / 1024)) ;;
  failed) echo failed ;;
  *) echo "$run_wall $run_peak $run_processor $run_ended" ;;
  esac
}

# one BUILD SCRIPT DRAWING SECONDS: the figures of one host_run, as run_cases takes them; a script
# whose runs need more than host_run gives them defines its own after sourcing these.
one() {
  host_run "$@"
  run_figures
}

# median < numbers
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

column() { awk -v c="$2" '{ print $c }' "$1"; }
# differences A B [COLUMN]: run by run, A's figure less B's (wall seconds, or column 3: processor).
differences() { paste -d' ' <(column "$1" "${3:-1}") <(column "$2" "${3:-1}") | awk '{ print $1 - $2 }'; }

# row NAME FILE: the medians of the runs' three figures ("wall-seconds peak-KB processor-seconds" a
# line) and the words that follow them (how each page ended, when a script tells it), or how the
# runs ended when one did not give figures.
row() {
  if grep -qv '^[0-9]' "$2"; then
    printf '%-44s %s\n' "$1" "$(sort -u "$2" | grep -v '^[0-9]' | tr '\n' ' ')"
  else
    printf '%-44s %8.2f s %8.0f MB %8.2f s %s\n' "$1" "$(column "$2" 1 | median)" \
      "$(echo "$(column "$2" 2 | median) / 1024" | bc -l)" "$(column "$2" 3 | median)" \
      "$(column "$2" 4 | sort -u | tr '\n' ' ')"
  fi
}

# host_case BUILD SCRIPT DRAWING SECONDS [KB]: "wall-seconds peak-KB processor-seconds" of one run of
# BUILD's host with its plug-in running $work/SCRIPT on $work/DRAWING, "stopped" past the time limit,
# or "failed" (out of memory with KB kilobytes of address space, or the script did not run to its
# end: the command did not reach its dialog).
host_case() {
  local status=0 limit=()
  [ -z "${5:-}" ] || limit=(prlimit --as="$(($5 * 1024))")
  timeout "$4" "${limit[@]}" /usr/bin/time -f '%e %M %U %S' -o "$work/time" \
    "$1/host/app/quorlin-host" --console --load "$1/Quorlin.so" --script "$work/$2" "$work/$3" >"$work/out" 2>&1 ||
    status=$?
  if [ "$status" = 0 ]; then
    awk '{ print $1, $2, $3 + $4 }' "$work/time"
  elif [ "$status" = 124 ]; then
    echo stopped
  else
    echo failed
  fi
}

# host_cases CASE...: for each "name:script:drawing", $runs rounds of the script on the drawing with
# $build, of $work/load.txt (the host loading the drawing and running nothing), and with $base when
# set (stopped at $limit seconds), every run given $memory kilobytes of address space when set; then
# a row of medians for each.
host_cases() {
  local case name script drawing i
  for case in "$@"; do
    IFS=: read -r name script drawing <<<"$case"
    : >"$work/after"
    : >"$work/before"
    : >"$work/loaded"
    for ((i = 0; i < runs; i++)); do
      host_case "$build" "$script" "$drawing" 3600 "${memory:-}" >>"$work/after"
      host_case "$build" load.txt "$drawing" 3600 "${memory:-}" >>"$work/loaded"
      [ -z "$base" ] || host_case "$base" "$script" "$drawing" "$limit" "${memory:-}" >>"$work/before"
    done
    row "$name, after" "$work/after"
    row "$name, loading alone" "$work/loaded"
    [ -z "$base" ] || row "$name, before" "$work/before"
  done
}

# run_cases CASE...: each case "NAME:SCRIPT:DRAWING" whose name BENCH_CASES (a pattern, grep -E)
# matches, $runs rounds of `one BUILD $work/SCRIPT DRAWING SECONDS` (the script's own) with the
# build after (an hour at most) and the build before ($limit seconds) in turn, and a row of each.
run_cases() {
  local case name script drawing i
  for case in "$@"; do
    IFS=: read -r name script drawing <<<"$case"
    grep -qE "${BENCH_CASES:-.}" <<<"$name" || continue
    : >"$work/after"
    : >"$work/before"
    for ((i = 0; i < runs; i++)); do
      one "$build" "$work/$script" "$drawing" 3600 >>"$work/after"
      one "$base" "$work/$script" "$drawing" "$limit" >>"$work/before"
    done
    row "$name, after" "$work/after"
    row "$name, before" "$work/before"
  done
}
