#!/usr/bin/env bash
# Both batch dialogs under valgrind's memcheck, so that a use of freed or uninitialised memory fails
# a test: the generic batch (dialog 712, on three_frames.dxf) and the frame-type batch (dialog 806,
# on frame_batch.dxf with its title-block library) are each opened and cancelled, opened again by
# the command and plotted to PDF, and destroyed when the plug-in unloads at the end of the script.
# glibc's AVX2 string compares read whole vectors past the end of short strings, which memcheck
# takes for errors; they are switched off for the run rather than suppressed.
# Usage: batch_dialogs_memcheck.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v valgrind >/dev/null || fail "valgrind is not installed (scripts/deps.sh installs it)"

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"

# run NAME DRAWING COMMAND DIALOG: the dialog opened, cancelled, opened again and plotted.
run() {
  local name=$1 drawing=$2 command=$3 dialog=$4
  local open=("$command" '' '::dialog 605 key Enter' '::move 0,0')
  printf '%s\n' "${open[@]}" "::dialog $dialog click 2" "${open[@]}" "::dialog $dialog click 1" \
    >"$out/$name/script.txt"
  GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-AVX512F,-AVX512VL,-AVX512BW \
    valgrind --tool=memcheck --error-exitcode=99 --num-callers=30 --leak-check=no \
    "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/$drawing" \
    >"$out/$name/transcript.txt" 2>"$out/$name/memcheck.txt" ||
    { cat "$out/$name/transcript.txt" "$out/$name/memcheck.txt"; fail "the $name run failed under memcheck"; }
  [ -n "$(find "$out/$name/PDF" -name '*.pdf' 2>/dev/null)" ] ||
    { cat "$out/$name/transcript.txt"; fail "the $name run plotted nothing"; }
}

mkdir -p "$out/generic"
plot_home "$out/generic" "$drivers"
cp "$fixtures/three_frames.dxf" "$out/generic/frames.dxf"
run generic frames.dxf ZK_RudavUriz_2 712

mkdir -p "$out/frame"
plot_home "$out/frame" "$drivers"
mkdir -p "$APPDATA/Zenkor"
cp "$fixtures/frame_batch.tk" "$APPDATA/Zenkor/BPlot_TK.tk"
cp "$fixtures/frame_batch.zklib2" "$APPDATA/Zenkor/Stamp.zklib2"
cp "$fixtures/frame_batch.dxf" "$out/frame/fb.dxf"
run frame fb.dxf ZK_RudavUriz_4 806

echo "dialogs 712 and 806 opened, cancelled, opened again, plotted and destroyed without a memcheck error"
