#!/usr/bin/env bash
# Frames attached as external references, as drawing offices make them: the drawings of
# tests/fixtures/make_xref_fixtures.py, written into a scratch folder (absolute.dxf naming its frame
# by its absolute path there). Each run is the console host with the plug-in, as a user runs it:
#   sheet     command 2 (traversal of the model, dialog 712's OK) on sheets/sheet.dxf, which attaches
#             the A3 frame twice by "..\frames\tk_a3.dwg": two PDFs of 420 x 297 mm, each with the
#             frame's title texts, the logo its frame attaches and the sheet's own text at its place
#             (the frame file's insertion base honoured); the note on the layer the sheet froze
#             ("TK_A3|NOTE") and the overlay the frame file overlays are not drawn; nothing told;
#   missing   command 2 on sheets/missing.dxf: the reference whose file is missing and the unloaded
#             one are told once, by name and path, the found frame is plotted, and the sheet's own
#             frame around the missing one is plotted and named at the end as drawn short;
#   absolute  command 2 on absolute.dxf, which overlays the frame by its absolute path: one PDF
#             with the frame and its logo;
#   cycle     command 2 on cycle/a.dxf (A attaches B attaches A): the cycle is told and the sheet
#             plotted with what B holds;
#   list      LIST of the references of sheets/missing.dxf names each external reference and path;
#   save      --save of sheets/sheet.dxf beside it keeps every external reference and dependent
#             record as read (ezdxf), no entity in the reference's block; a save of the save is the
#             same file; the frame files are not written;
#   dwg       command 2 with DWG output: each sheet's drawing keeps the frame as an external
#             reference whose path finds the frame from the DWG folder (the host loads it);
#   multi     the multi-drawing batch over sheets/sheet.dxf, far/deeper/sheet_far.dxf and
#             sheets/missing.dxf, in different folders: every frame plotted with its content, the
#             note hidden only where the sheet froze it, the missing reference told with the drawing.
# Usage: xref_frames.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
mkdir -p "$out/tmp"
export TMPDIR=$out/tmp
x=$out/x
/usr/bin/python3 "$fixtures/make_xref_fixtures.py" "$x" || fail "the generator failed"
sum_frames() { cat "$x"/frames/*.dxf | md5sum; }
frames_before=$(sum_frames)

# run NAME DRAWING LINE...: the host with the plug-in on DRAWING, the script's lines given.
run() {
  local name=$1 drawing=$2
  shift 2
  printf '%s\n' "$@" >"$out/$name.txt"
  timeout 120 "$host" --console --load "$module" --script "$out/$name.txt" "$drawing" >"$out/$name.out" 2>&1 ||
    { cat "$out/$name.out"; fail "the $name run failed"; }
}
command2=(ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 1')

told() { grep -qF -- "$2" "$out/$1.out" || { cat "$out/$1.out"; fail "$1: \"$2\" is not told"; }; }
not_told() { ! grep -qF -- "$2" "$out/$1.out" || { cat "$out/$1.out"; fail "$1: \"$2\" is told"; }; }

# pdfs FOLDER: the PDFs of the folder, sorted.
pdfs() { find "$1" -name '*.pdf' | LC_ALL=C sort; }

# shows PDF WORD...: the PDF is sound and its text holds each WORD, and none of the words after "--".
shows() {
  local pdf=$1 want=1 word
  shift
  qpdf --check "$pdf" >/dev/null || fail "$pdf is no sound PDF"
  pdftotext "$pdf" "$pdf.txt" || fail "pdftotext cannot read $pdf"
  for word in "$@"; do
    if [ "$word" = -- ]; then
      want=0
    elif ((want)); then
      grep -qF -- "$word" "$pdf.txt" || fail "$pdf does not show \"$word\": $(tr '\n' ' ' <"$pdf.txt")"
    else
      ! grep -qF -- "$word" "$pdf.txt" || fail "$pdf shows \"$word\""
    fi
  done
}

# page PDF WORD...: as shows, on a page of 420 x 297 mm (the frame at 1:1).
page() {
  local size
  size=$(pdfinfo "$1" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  awk -v size="$size" 'BEGIN { split(size, pt, " "); dw = pt[1] * 25.4 / 72 - 420; dh = pt[2] * 25.4 / 72 - 297
    exit !(size != "" && dw * dw <= 0.25 && dh * dh <= 0.25) }' || fail "$1 is $size pts, not 420 x 297 mm"
  shows "$@"
}

# left_mm PDF WORD: where the word starts on the page, in millimetres from the left.
left_mm() {
  pdftotext -bbox "$1" - | sed -n "s/.*xMin=\"\([0-9.]*\)\".*>$2<.*/\1/p" | head -1 |
    awk '{ printf "%d", $1 * 25.4 / 72 + 0.5 }'
}

# The sheet: both frames found and plotted with their content.
run sheet "$x/sheets/sheet.dxf" "${command2[@]}"
mapfile -t sheet_pdfs < <(pdfs "$x/sheets/PDF")
[ "${#sheet_pdfs[@]}" = 2 ] || { cat "$out/sheet.out"; fail "sheet: ${#sheet_pdfs[@]} PDFs instead of 2"; }
page "${sheet_pdfs[0]}" XREF-TITLE 总平面图 XR-01 LOGO-MARK SHEET-ONE -- FROZEN-NOTE OVERLAY-GRID SHEET-TWO
page "${sheet_pdfs[1]}" XREF-TITLE LOGO-MARK SHEET-TWO -- FROZEN-NOTE OVERLAY-GRID SHEET-ONE
# The sheet's text stands 150 mm from the frame's left edge: the frame is placed by its file's
# insertion base (100, 50).
[ "$(left_mm "${sheet_pdfs[0]}" SHEET-ONE)" = 150 ] ||
  fail "SHEET-ONE starts $(left_mm "${sheet_pdfs[0]}" SHEET-ONE) mm from the frame's left, not 150"
not_told sheet 外部参照
not_told sheet 未选择到矩形或图块

# A missing reference is told once as the drawing opens, the found frame plotted, and the sheet the
# missing one leaves short named at the batch's end.
run missing "$x/sheets/missing.dxf" "${command2[@]}" '::msgbox OK'
told missing '外部参照“TK_B”（tk_b.dwg）未载入，不画出：找不到文件'
told missing '外部参照“TK_U”（..\frames\tk_a3.dxf）在图形中已卸载，未载入'
[ "$(grep -cF '“TK_B”（tk_b.dwg）' "$out/missing.out")" = 1 ] || fail "missing: TK_B is told more than once"
told missing '以下图纸已打印，但有部分内容未能画出'
told missing '外部参照“TK_B”找不到文件“tk_b.dwg”，其内容未画出'
short=$(for pdf in "$x"/sheets/PDF/missing*.pdf; do pdftotext "$pdf" - | grep -q SHEET-TK_B && echo "$pdf"; done)
[ -n "$short" ] || { cat "$out/missing.out"; fail "missing: the sheet around the missing reference was not plotted"; }
mapfile -t missing_pdfs < <(pdfs "$x/sheets/PDF")
found=$(for pdf in "${missing_pdfs[@]}"; do pdftotext "$pdf" - | grep -q SHEET-TK_A3 && echo "$pdf"; done)
[ -n "$found" ] || { cat "$out/missing.out"; fail "missing: the found frame was not plotted"; }
page "$found" XREF-TITLE LOGO-MARK SHEET-TK_A3 -- SHEET-TK_B

# An overlay by its absolute path loads; the overlay it overlays does not.
run absolute "$x/absolute.dxf" "${command2[@]}"
mapfile -t absolute_pdfs < <(pdfs "$x/PDF")
[ "${#absolute_pdfs[@]}" = 1 ] || { cat "$out/absolute.out"; fail "absolute: ${#absolute_pdfs[@]} PDFs instead of 1"; }
page "${absolute_pdfs[0]}" XREF-TITLE LOGO-MARK SHEET-ABS FROZEN-NOTE -- OVERLAY-GRID
not_told absolute 外部参照

# A attaches B attaches A: told, and the sheet plotted with what B holds.
run cycle "$x/cycle/a.dxf" "${command2[@]}"
told cycle '外部参照“B”中的“A”（a.dxf）未载入，不画出：它参照的文件“'
mapfile -t cycle_pdfs < <(pdfs "$x/cycle/PDF")
[ "${#cycle_pdfs[@]}" = 1 ] || { cat "$out/cycle.out"; fail "cycle: ${#cycle_pdfs[@]} PDFs instead of 1"; }
pdftotext "${cycle_pdfs[0]}" - | grep -qF B-CONTENT || fail "cycle: B's text is not plotted"

# LIST of each reference says what it refers to.
run list "$x/sheets/missing.dxf" LIST ALL ''
told list '外部参照: "TK_A3"'
told list '路径: "..\frames\tk_a3.dwg"'
told list '外部参照: "TK_B"'
told list '状态: "找不到文件，未载入"'
told list '状态: "已卸载"'

# A save beside the drawing keeps it as read.
"$host" --save "$x/sheets/sheet.dxf" "$x/sheets/saved.dxf" >"$out/save.out" 2>&1 || { cat "$out/save.out"; fail "--save failed"; }
"$host" --save "$x/sheets/saved.dxf" "$x/sheets/saved_again.dxf" >/dev/null 2>&1 || fail "--save of the save failed"
cmp -s "$x/sheets/saved.dxf" "$x/sheets/saved_again.dxf" || fail "a save of the save differs"
/usr/bin/python3 - "$x/sheets/sheet.dxf" "$x/sheets/saved.dxf" <<'PY' || fail "the save is not as read"
import sys
import ezdxf

original, saved = (ezdxf.readfile(path) for path in sys.argv[1:])
def blocks(doc):
    return {b.name: (b.block.dxf.flags & ~3, b.block.dxf.get("xref_path", ""), len(b))
            for b in doc.blocks if not b.name.lower().startswith(("*model", "*paper"))}
def records(doc):
    return {table: {r.dxf.name: r.dxf.get("flags", 0) for r in getattr(doc, table)}
            for table in ("layers", "linetypes", "styles", "dimstyles")}
if blocks(saved) != blocks(original):
    sys.exit(f"blocks {blocks(original)} became {blocks(saved)}")
if blocks(saved)["TK_A3"] != (36, "..\\frames\\tk_a3.dwg", 0):
    sys.exit(f"TK_A3 saved as {blocks(saved)['TK_A3']}")
if records(saved) != records(original):
    sys.exit(f"records {records(original)} became {records(saved)}")
if records(saved)["layers"]["TK_A3|NOTE"] != 49:
    sys.exit("TK_A3|NOTE lost its flags")
PY
[ "$(sum_frames)" = "$frames_before" ] || fail "a frame file was written"

# DWG output: each sheet's drawing keeps the frame as a reference that finds its file.
run dwg "$x/sheets/sheet.dxf" ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 choose 863 6' '::dialog 712 click 1'
mapfile -t dwgs < <(find "$x/sheets/DWG" -name '*.dxf' | LC_ALL=C sort)
[ "${#dwgs[@]}" = 2 ] || { cat "$out/dwg.out"; fail "dwg: ${#dwgs[@]} drawings instead of 2"; }
for dwg in "${dwgs[@]}"; do
  /usr/bin/python3 - "$dwg" <<'PY' || fail "$dwg does not keep the frame as an external reference"
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
block = doc.blocks.get("TK_A3")
if block is None or block.block.dxf.flags & 4 == 0 or len(block) != 0:
    sys.exit("no external reference TK_A3")
if block.block.dxf.xref_path != "../../frames/tk_a3.dwg":
    sys.exit(f"its path is {block.block.dxf.xref_path!r}")
# In the sheet's block, or in model space when that block was exploded.
if not any(e.dxftype() == "INSERT" and e.dxf.name == "TK_A3" for layout in [doc.modelspace(), *doc.blocks]
           for e in layout):
    sys.exit("no reference to it")
PY
  "$host" --save "$dwg" "$dwg.again.dxf" >"$out/dwg_read.out" 2>&1 || fail "$dwg does not read"
  ! grep -qF 外部参照 "$out/dwg_read.out" || { cat "$out/dwg_read.out"; fail "$dwg: its frame is not found"; }
done

# The multi-drawing batch over drawings in three folders, a file per frame.
rm -rf "$x/sheets/PDF" "$x/far/deeper/PDF"
run multi "$x/frames/logo.dxf" ZK_RudavUriz_Multi '::dialog 827 click 897' "::file $x/sheets/sheet.dxf" \
  '::dialog 827 click 897' "::file $x/far/deeper/sheet_far.dxf" '::dialog 827 click 897' "::file $x/sheets/missing.dxf" \
  '::dialog 827 click 899' '::dialog 827 click 958' '::dialog 827 click 1' '::msgbox OK'
mapfile -t sheet_pdfs < <(pdfs "$x/sheets/PDF")
mapfile -t far_pdfs < <(pdfs "$x/far/deeper/PDF")
[ "${#sheet_pdfs[@]}" = 4 ] || { cat "$out/multi.out"; fail "multi: ${#sheet_pdfs[@]} PDFs of sheets/ instead of 4"; }
[ "${#far_pdfs[@]}" = 1 ] || { cat "$out/multi.out"; fail "multi: ${#far_pdfs[@]} PDFs of far/deeper/ instead of 1"; }
for pdf in "${sheet_pdfs[@]}"; do
  case $(pdftotext "$pdf" -) in
  *SHEET-TK_B*) shows "$pdf" SHEET-TK_B -- XREF-TITLE ;;
  *SHEET-TK_A3*) shows "$pdf" XREF-TITLE LOGO-MARK SHEET-TK_A3 -- OVERLAY-GRID ;;
  *) shows "$pdf" XREF-TITLE LOGO-MARK SHEET- -- FROZEN-NOTE OVERLAY-GRID ;;
  esac
done
# The far sheet holds no record of the note's layer: the frame file's own, not frozen, holds.
shows "${far_pdfs[0]}" XREF-TITLE LOGO-MARK SHEET-FAR FROZEN-NOTE -- OVERLAY-GRID
told multi 'missing.dxf：外部参照“TK_B”（tk_b.dwg）未载入，不画出：找不到文件'
told multi '外部参照“TK_B”找不到文件“tk_b.dwg”，其内容未画出'
not_told multi 'sheet.dxf：外部参照'
echo "external references: frames found and plotted with their content from relative, absolute and nested files; the frozen dependent layer hidden; missing, unloaded and cyclic references told; LIST, saves, DWG export and the multi-drawing batch keep them"
