#!/usr/bin/env bash
# The main job's build: scripts/run-example.sh builds the target quorlin_main_job alone, which makes
# the host program and the plug-in module that the plot runs and compiles nothing of the tests.
# Usage: main_job_inputs.sh NINJA SOURCE_DIR BUILD_DIR HOST MODULE
set -euo pipefail
ninja=$1 source_dir=$2 build=$3 host=$4 module=$5
fail() { echo "FAIL: $*" >&2; exit 1; }

# The target's own inputs, then everything they are built from.
direct=$("$ninja" -C "$build" -t query quorlin_main_job) || fail "ninja does not know the target quorlin_main_job"
listed=$("$ninja" -C "$build" -t inputs quorlin_main_job) || fail "ninja cannot list the main job's inputs"
for made in "$host" "$module"; do
  grep -Fxq "    ${made#"$build"/}" <<<"$direct" || fail "the main job does not build $made: $direct"
done
# Each input as a path inside the source or the build tree.
inputs=$(while IFS= read -r path; do
  case $path in
    "$source_dir"/*) echo "source:${path#"$source_dir"/}" ;;
    "$build"/*) echo "build:${path#"$build"/}" ;;
    /*) echo "system:$path" ;;
    *) echo "build:$path" ;;
  esac
done <<<"$listed")
grep -q '^build:host/app/CMakeFiles/quorlin-host.dir/main.cpp.o$' <<<"$inputs" ||
  fail "the host program's objects are not among the main job's inputs"
tests=$(grep -E '^(source|build):tests/|gtest|gmock' <<<"$inputs" || true)
[ -z "$tests" ] || fail "the main job builds test files: $(head -n 5 <<<"$tests")"
echo "the main job builds $(wc -l <<<"$inputs") inputs, none of the tests"
