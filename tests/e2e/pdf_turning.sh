#!/usr/bin/env bash
# Portrait sheets turned in the PDF viewer: on portrait_sheets.dxf (a portrait and a landscape A3
# sheet, on three layers) the generic batch plots both to PDF with the default device settings,
# layers as optional content included. A first run keeps the pages as plotted; then the settings
# file asks for portrait pages turned by 90 degrees and a second run plots again and saves the
# drawing. The turned portrait PDF has exactly the length of the unturned one (patched in place),
# shows "Page rot: 90" in pdfinfo, keeps its layers and passes qpdf --check; the landscape one is
# not turned; the PDF add-in's rotation is never called and the saved drawing holds no
# "PDF_Rotate_Flag" record.
# Usage: pdf_turning.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"

run() {
  local name=$1
  shift
  mkdir -p "$out/$name"
  cp "$fixtures/portrait_sheets.dxf" "$out/$name/sheets.dxf"
  printf '%s\n' "$@" >"$out/$name/script.txt"
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/sheets.dxf" \
    >"$out/$name/transcript.txt" 2>&1 || { cat "$out/$name/transcript.txt"; fail "the $name run failed"; }
}
batch=(ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 click 1')

run plain "${batch[@]}"
pdfs=("$out"/plain/PDF/*.pdf)
[ "${#pdfs[@]}" = 2 ] || fail "the first run made ${#pdfs[@]} PDFs"

# The settings file the plug-in wrote at unload: portrait pages turned by 90 degrees. The option
# stands eleven lines before the replacement font (zenkor_en.shx) when no printer papers are stored.
cfg=$APPDATA/Zenkor/BPlot_Cfg_ACAD.cfg
/usr/bin/python3 - "$cfg" <<'PY' || fail "the settings file is not laid out as expected"
import sys
path = sys.argv[1]
lines = open(path, "rb").read().split(b"\r\n")
at = lines.index(b"zenkor_en.shx") - 11
# The option (0, 1 or 2) and the 270-degree switch (0 or 1) that follows it.
if lines[at] not in (b"0", b"1", b"2") or lines[at + 1] not in (b"0", b"1"):
    sys.exit(f"unexpected lines {lines[at:at + 2]}")
lines[at] = b"1"
open(path, "wb").write(b"\r\n".join(lines))
PY

run turned "${batch[@]}" SAVEAS "$out/turned/saved.dxf"
turned_count=0
for pdf in "$out"/turned/PDF/*.pdf; do
  turned_count=$((turned_count + 1))
  name=$(basename "$pdf")
  plain=$out/plain/PDF/$name
  [ -f "$plain" ] || fail "$name was not made by the first run"
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check finds the turned $name damaged"
  grep -aq '/Type /OCG' "$pdf" || fail "$name has no layers"
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  rotation=$(pdfinfo "$pdf" | sed -n 's/^Page rot: *//p')
  if awk -v size="$size" 'BEGIN { split(size, pt, " "); exit !(pt[1] < pt[2]) }'; then
    [ "$rotation" = 90 ] || fail "the portrait $name is turned by '$rotation'"
    [ "$(stat -c %s "$pdf")" = "$(stat -c %s "$plain")" ] ||
      fail "the turned $name is $(stat -c %s "$pdf") bytes, the plotted one $(stat -c %s "$plain")"
  else
    [ "$rotation" = 0 ] || fail "the landscape $name is turned by '$rotation'"
  fi
done
[ "$turned_count" = 2 ] || fail "the second run made $turned_count PDFs"
if grep -q '未知命令' "$out/turned/transcript.txt"; then
  cat "$out/turned/transcript.txt"
  fail "a command of the PDF add-in was called"
fi
/usr/bin/python3 - "$out/turned/saved.dxf" <<'PY' || fail "the saved drawing holds a rotation record"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
sys.exit("PDF_Rotate_Flag in the drawing" if "PDF_Rotate_Flag" in doc.rootdict else 0)
PY
echo "portrait PDF with layers turned in place at the same length (Page rot: 90), landscape kept, no record"
