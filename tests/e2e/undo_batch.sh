#!/usr/bin/env bash
# U after the generic batch on examples/sample.dxf, as a user runs it: "ZK_RudavUriz_2", the
# traversal, the naming rule and OK in dialog 712 plot the eight sheets through the internal commands
# the batch queues. The first U takes the whole batch back as one step named by the command typed,
# with nothing left over ("已放弃 ZK_RudavUriz_2。"); the second finds nothing more. The drawing then
# saved is the drawing saved untouched, but for the handle seed (the handles the batch used stay
# used); the layer VIEWPORTS, which the drawing's viewports name but its layer table lacks, is made
# when the drawing is read and is in both.
# Usage: undo_batch.sh HOST MODULE DRIVERS SAMPLE
set -euo pipefail
host=$1 module=$2 drivers=$3 sample=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"

run() {
  local name=$1
  shift
  mkdir -p "$out/$name"
  cp "$sample" "$out/$name/sample.dxf"
  printf '%s\n' "$@" QSAVE >"$out/$name/script.txt"
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/sample.dxf" \
    >"$out/$name/transcript.txt" 2>"$out/$name/errors.txt" || { cat "$out/$name/transcript.txt"; fail "the $name run failed"; }
}

run untouched
run batch ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 876' '::dialog 716 set 216 JS-' \
  '::dialog 716 click 1' '::dialog 712 click 1' U U
count=$(find "$out/batch/PDF" -name 'JS-0?.pdf' | wc -l)
[ "$count" = 8 ] || { cat "$out/batch/transcript.txt"; fail "$count PDFs instead of 8"; }
said=$(grep -E '已放弃|没有可以放弃' "$out/batch/transcript.txt" || true)
[ "$said" = $'已放弃 ZK_RudavUriz_2。\n没有可以放弃的操作。' ] ||
  { cat "$out/batch/transcript.txt"; fail "U said: $said"; }
grep -q 'Plot_Temp' "$out/batch/transcript.txt" && fail "an internal command is named: $(grep Plot_Temp "$out/batch/transcript.txt")"
# The saves, without the value of $HANDSEED.
strip() { awk 'prev == "$HANDSEED" { prev = ""; getline; next } { prev = $0; print }' "$1"; }
diff <(strip "$out/untouched/sample.dxf") <(strip "$out/batch/sample.dxf") >"$out/diff.txt" ||
  fail "the drawing after U differs from the untouched one: $(head -20 "$out/diff.txt")"
grep -qx 'VIEWPORTS' "$out/untouched/sample.dxf" || fail "the layer VIEWPORTS is not made on reading"
echo "U after the batch: one step named ZK_RudavUriz_2 took everything back, the second U found nothing"
