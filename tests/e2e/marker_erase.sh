#!/usr/bin/env bash
# Erasing a sheet marker in the drawing while dialog 712 is open drops that sheet's row: on
# three_frames.dxf (frames of 400 x 280, 594 x 420 and 841 x 594) the console host with the plug-in
# runs "ZK_RudavUriz_2", Enter traverses, the popup takes "当前模型", and with dialog 712 open the
# user erases the middle frame's marker with ERASE, picking it on the frame's bottom edge (the
# marker lies on top of the frame). OK then plots the two rows left: two PDFs, of 400 x 280 and
# 841 x 594 mm (pdfinfo), none of 594 x 420. Undoing the erase puts no row back.
# Usage: marker_erase.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"

# Page sizes of the PDFs plotted in the run's folder, in whole millimetres, sorted.
page_sizes() {
  for pdf in "$1"/PDF/*.pdf; do
    qpdf --check "$pdf" >/dev/null || fail "qpdf --check finds $pdf damaged"
    pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' |
      awk '{ printf "%dx%d\n", $1 * 25.4 / 72 + 0.5, $2 * 25.4 / 72 + 0.5 }'
  done | sort
}

run() {
  local name=$1
  shift
  mkdir -p "$out/$name"
  cp "$fixtures/three_frames.dxf" "$out/$name/frames.dxf"
  printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' "$@" '::dialog 712 click 1' >"$out/$name/script.txt"
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/frames.dxf" \
    >"$out/$name/transcript.txt" 2>&1 || { cat "$out/$name/transcript.txt"; fail "the $name run failed"; }
}

run all
[ "$(page_sizes "$out/all" | tr '\n' ' ')" = "400x280 594x420 841x594 " ] ||
  { cat "$out/all/transcript.txt"; fail "without an erase: $(page_sizes "$out/all" | tr '\n' ' ')"; }

run erased ERASE 797,0 ''
[ "$(page_sizes "$out/erased" | tr '\n' ' ')" = "400x280 841x594 " ] ||
  { cat "$out/erased/transcript.txt"; fail "after the erase: $(page_sizes "$out/erased" | tr '\n' ' ')"; }

run undone ERASE 797,0 '' U
[ "$(page_sizes "$out/undone" | tr '\n' ' ')" = "400x280 841x594 " ] ||
  { cat "$out/undone/transcript.txt"; fail "after the undo: $(page_sizes "$out/undone" | tr '\n' ' ')"; }
echo "marker erase: the erased marker's row left dialog 712 and was not plotted; undo put no row back"
