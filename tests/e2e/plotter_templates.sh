#!/usr/bin/env bash
# The plotter configuration templates the build ships beside the plug-in: Zenkor.prt10 to
# Zenkor.prt15 lie beside Quorlin.so, and after the generic batch as a user runs it (range_grid.dxf,
# Enter traverses, dialog 712's OK plots) the plotter folder holds the PDF template as Z_PDF.pc3 in
# place of the generated configuration, whose media file is gone. A second batch plots again over it.
# Usage: plotter_templates.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
plugin=$(dirname "$module")
for n in 10 11 12 13 14 15; do
  [ -s "$plugin/Zenkor.prt$n" ] || fail "Zenkor.prt$n is not beside $module"
done

batch() {
  local name=$1
  mkdir -p "$out/$name"
  cp "$fixtures/range_grid.dxf" "$out/$name/grid.dxf"
  printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 1' >"$out/$name/script.txt"
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/grid.dxf" \
    >"$out/$name/transcript.txt" 2>&1 || { cat "$out/$name/transcript.txt"; fail "the $name run failed"; }
  [ -s "$out/$name/PDF/grid01.pdf" ] || { cat "$out/$name/transcript.txt"; fail "the $name run plotted nothing"; }
}

batch first
cmp -s "$out/plotters/Z_PDF.pc3" "$plugin/Zenkor.prt10" ||
  fail "after the batch the plotter folder holds no Z_PDF.pc3 made from the template"
[ ! -e "$out/plotters/Z_PDF.pmp" ] || fail "the generated media file was left behind"
batch second
cmp -s "$out/plotters/Z_PDF.pc3" "$plugin/Zenkor.prt10" || fail "the second batch left no template behind"
echo "plotter templates: shipped beside the plug-in and put back as Z_PDF.pc3 after each batch"
