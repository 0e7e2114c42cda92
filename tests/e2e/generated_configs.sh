#!/usr/bin/env bash
# The generated plotter configurations and the own style table, as the plug-in writes them
# (tests/plot/golden), in the plotter folders of a scratch profile: the console host plots the
# first sheet of the sample drawing through "-plot" with each of Z_PDF, Z_JPG, Z_PNG, Z_PLT and
# Z_EPS on the medium ZK_A3 with the table 黑白.ctb, and every file is checked by outside tools.
# (This host cannot render DWF, so Z_DWF is only read by the host's unit tests.)
# Usage: generated_configs.sh HOST GOLDEN DRIVERS DRAWING
set -euo pipefail
host=$1 golden=$2 drivers=$3 drawing=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
for kind in PDF JPG PNG PLT EPS; do
  for ext in pc3 pmp; do
    sed -e "s|\"/desc/|\"$out/plotters/|" -e "s|\"/drv/|\"$drivers/|" "$golden/Z_$kind.$ext" >"$out/plotters/Z_$kind.$ext"
  done
done
cp "$golden/black.ctb" "$out/styles/黑白.ctb"
cp "$drawing" "$out/sheet.dxf"

script=$out/script.txt
: >"$script"
for kind in PDF JPG PNG PLT EPS; do
  ext=$(echo "$kind" | tr 'A-Z' 'a-z')
  to_file=""
  case $kind in PLT | EPS) to_file=$'Y\n' ;; esac
  printf '%s\n' -plot y Model "Z_$kind.pc3" ZK_A3 M L N W 0,0 420,297 F C Y 黑白.ctb Y A >>"$script"
  printf '%s' "$to_file" >>"$script"
  printf '%s\n' "$out/sheet.$ext" N Y >>"$script"
done
"$host" --console --script "$script" "$out/sheet.dxf" >"$out/transcript.txt" 2>&1 ||
  { cat "$out/transcript.txt"; fail "the host could not plot with the generated configurations"; }

size=$(pdfinfo "$out/sheet.pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
awk -v size="$size" 'BEGIN { split(size, pt, " "); dw = pt[1] * 25.4 / 72 - 420; dh = pt[2] * 25.4 / 72 - 297
  exit !(size != "" && dw * dw <= 0.25 && dh * dh <= 0.25) }' || fail "sheet.pdf is $size pts, not A3"
qpdf --check "$out/sheet.pdf" >/dev/null || fail "qpdf --check finds sheet.pdf damaged"
# Raster media are in pixels at 200 dots per 100 mm of the settings: A3 is 840 x 594.
read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$out/sheet.png")
pixels="$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3)) x $(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))"
[ "$pixels" = "840 x 594" ] || fail "sheet.png is $pixels pixels, not 840 x 594"
[ "$(head -c 3 "$out/sheet.jpg" | od -An -tx1 | tr -d ' \n')" = ffd8ff ] || fail "sheet.jpg is not a JPEG"
head -c 4 "$out/sheet.eps" | grep -q '%!PS' || fail "sheet.eps is not PostScript"
head -c 3 "$out/sheet.plt" | grep -q 'IN;' || fail "sheet.plt is not HP-GL/2"
echo "plotted with the generated Z_PDF, Z_JPG, Z_PNG, Z_PLT and Z_EPS and the table 黑白.ctb"
