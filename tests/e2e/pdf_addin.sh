#!/usr/bin/env bash
# The PDF add-in as the plug-in reaches it: "Z_PDF_Merge" is unknown until "_NetLoad" loads
# Halvet13.dll; then it merges the pages the drawing's "Merge_Infor" record names.
# Usage: pdf_addin.sh HOST SAMPLE_PLUGIN ADDIN FIXTURES
set -euo pipefail
host=$1 sample=$2 addin=$3 fixtures=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"

/usr/bin/python3 - "$work" "$fixtures" <<'PY'
import sys
import ezdxf
work, fixtures = sys.argv[1], sys.argv[2]
doc = ezdxf.new("R2004")
record = doc.rootdict.add_new_dict("Merge_Infor").add_xrecord("Merge_Infor")
record.reset([(90, 2), (1, work + "/合并.pdf"),
              (1, fixtures + "/pdf/a3.pdf"), (1, "图纸一"),
              (1, fixtures + "/pdf/a4.pdf"), (1, "图纸二")])
doc.saveas(work + "/merge.dxf")
PY

printf 'Z_PDF_Merge\n_NetLoad\n%s\nZ_PDF_Merge\n' "$addin" > "$work/script.txt"
"$host" --console --load "$sample" --script "$work/script.txt" "$work/merge.dxf" > "$work/out.txt" 2> "$work/err.txt" || true

fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$work/out.txt"; echo "--- stderr"; cat "$work/err.txt"; exit 1; }
starts=$(grep -c "<start Z_PDF_Merge>" "$work/out.txt" || true)
[ "$starts" = 1 ] || fail "Z_PDF_Merge should start once (after _NetLoad), started $starts times"
grep -qF "未知命令“Z_PDF_MERGE”" "$work/out.txt" || fail "no unknown-command line before _NetLoad"
[ -f "$work/合并.pdf" ] || fail "no merged file"
qpdf --check "$work/合并.pdf" > /dev/null || fail "qpdf --check"
pages=$(pdfinfo "$work/合并.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || fail "merged file has $pages pages"
size=$(pdfinfo -f 1 -l 1 "$work/合并.pdf" | awk '/^Page +1 size:/ {print $4 "x" $6}')
[ "$size" = 1191x842 ] || fail "first page is $size, not the A3 page"
echo "ok"
