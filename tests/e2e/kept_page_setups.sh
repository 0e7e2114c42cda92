#!/usr/bin/env bash
# A batch leaves the drawing's page setups as it found them. page_setups.dxf has four spaces whose
# page setups name a plotter this machine lacks (Missing_Plotter.pc3) or has (Quorlin_PNG.pc3, put in
# the plotter folder), a style table it lacks (office.ctb) or has (monochrome.ctb), and every other
# field away from its default. After each run below the drawing is saved (SAVEAS) and every layout's
# page setup, read back by ezdxf, equals the one the host saves of the drawing untouched:
#   generic          command 2 over model space and every layout ("模型+布局"), four PDFs
#   generic_esc      the same stopped with Esc after the first sheet
#   generic_cancel   dialog 712 cancelled
#   generic_single   command 1 plots a PDF while dialog 712 stays open, then 712's OK plots
#   generic_multi    the multi-drawing batch plots while dialog 712 stays open, then 712's OK plots
#   generic_paper    the batch to paper opened while dialog 712 is open closes 712, then is cancelled:
#                    the page setups equal those the batch to paper alone leaves
#   single           command 1 in model space, a PDF opened
#   single_sheet     command 1 on layout Sheet1
#   single_esc       command 1 with Esc pressed while it plots (its retry plots the sheet)
#   single_cancel    command 1 to a file of the user's choice, the save dialog cancelled
#   multi            the multi-drawing batch plots another drawing while this one is open
#   multi_esc        the same with Esc pressed while the other drawing plots
#   multi_cancel     dialog 827 cancelled
# Usage: kept_page_setups.sh HOST MODULE DRIVERS FIXTURES EXAMPLES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 examples=$5
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
mkdir -p "$out/tmp"
export TMPDIR=$out/tmp
cp "$examples/plotters/Quorlin_PNG.pc3" "$examples/plotters/Quorlin_PNG.pmp" "$out/plotters/"
cp "$examples/plotters/styles/monochrome.ctb" "$out/styles/"
cp "$fixtures/multi/one_frame.dxf" "$out/other.dxf"

# run NAME STATUS LINE...: the host on a copy of page_setups.dxf in $out/NAME with the script lines,
# then SAVEAS to $out/NAME/saved.dxf; the exit status must be STATUS.
run() {
  local name=$1 expected=$2
  shift 2
  mkdir -p "$out/$name"
  cp "$fixtures/page_setups.dxf" "$out/$name/d.dxf"
  printf '%s\n' "$@" SAVEAS "$out/$name/saved.dxf" >"$out/$name/script.txt"
  local status=0
  (cd "$out/$name" && "$host" --console --load "$module" --script script.txt d.dxf) \
    >"$out/$name/transcript.txt" 2>&1 </dev/null || status=$?
  [ "$status" = "$expected" ] || { cat "$out/$name/transcript.txt"; fail "$name: exit status $status, not $expected"; }
  [ -s "$out/$name/saved.dxf" ] || { cat "$out/$name/transcript.txt"; fail "$name: not saved"; }
}

# same NAME [BASE]: every layout of $out/NAME/saved.dxf has the page setup of the untouched save (of
# the save after the run BASE).
same() {
  /usr/bin/python3 - "$out/${2:-base}/saved.dxf" "$out/$1/saved.dxf" <<'PY' || { cat "$out/$1/transcript.txt"; fail "$1: a page setup changed"; }
import sys
import ezdxf

FIELDS = ("page_setup_name", "plot_configuration_file", "paper_size", "plot_view_name", "current_style_sheet",
          "left_margin", "bottom_margin", "right_margin", "top_margin", "paper_width", "paper_height",
          "plot_origin_x_offset", "plot_origin_y_offset", "plot_window_x1", "plot_window_y1", "plot_window_x2",
          "plot_window_y2", "scale_numerator", "scale_denominator", "plot_layout_flags", "plot_paper_units",
          "plot_rotation", "plot_type", "standard_scale_type", "shade_plot_mode", "unit_factor")


def setups(path):
    doc = ezdxf.readfile(path)
    return {layout.name: {f: layout.dxf_layout.dxf.get(f) for f in FIELDS} for layout in doc.layouts}


before, after = setups(sys.argv[1]), setups(sys.argv[2])
if sorted(before) != sorted(after):
    sys.exit(f"layouts {sorted(before)} became {sorted(after)}")
changed = [f"{name}.{f}: {before[name][f]!r} -> {after[name][f]!r}"
           for name in before for f in FIELDS if before[name][f] != after[name][f]]
if changed:
    sys.exit("\n".join(changed))
PY
}

# The untouched save keeps what the office's machines wrote: devices, papers and tables.
run base 0
/usr/bin/python3 - "$out/base/saved.dxf" <<'PY' || fail "the host's save changed the office's page setups"
import sys
import ezdxf

want = {"Model": ("Missing_Plotter.pc3", "A3", "office.ctb"),
        "Sheet1": ("Quorlin_PNG.pc3", "A3_(1680.00_x_1188.00_Pixels)", "monochrome.ctb"),
        "Sheet2": ("Missing_Plotter.pc3", "ISO_A4_(297.00_x_210.00_MM)", "monochrome.ctb"),
        "Sheet3": ("Quorlin_PNG.pc3", "A3_(1680.00_x_1188.00_Pixels)", "office.ctb")}
doc = ezdxf.readfile(sys.argv[1])
got = {l.name: (l.dxf_layout.dxf.plot_configuration_file, l.dxf_layout.dxf.paper_size,
                l.dxf_layout.dxf.current_style_sheet) for l in doc.layouts}
sys.exit(None if got == want else f"{got}")
PY

# Command 2: Enter traverses, popup 605 takes its third item "模型+布局".
generic=(ZK_RudavUriz_2 '' '::dialog 605 mouse 0 down 60,77' '::dialog 605 mouse 0 up 60,77' '::move 0,0')
run generic 0 "${generic[@]}" '::dialog 712 click 1'
[ "$(find "$out/generic/PDF" -name '*.pdf' | wc -l)" = 4 ] ||
  { cat "$out/generic/transcript.txt"; fail "generic: not four PDFs: $(ls "$out/generic/PDF" 2>&1)"; }
same generic
run generic_esc 1 "${generic[@]}" '::dialog 712 click 1' '::dialog 712 key Esc' '::msgbox YES'
grep -q '打印已中断' "$out/generic_esc/transcript.txt" || { cat "$out/generic_esc/transcript.txt"; fail "generic_esc: not stopped"; }
same generic_esc
run generic_cancel 0 "${generic[@]}" '::dialog 712 click 2'
same generic_cancel
# The dialog's record and the single plot's are each their own: the single plot neither closes the
# dialog's nor takes its layouts, and the dialog's run, recorded still, puts back every layout.
run generic_single 0 "${generic[@]}" ZK_RudavUriz_1 0,0 420,297 '::dialog 712 click 1'
grep -q '^打开: .*BP.*\.pdf' "$out/generic_single/transcript.txt" ||
  { cat "$out/generic_single/transcript.txt"; fail "generic_single: the single plot gave no PDF"; }
[ "$(find "$out/generic_single/PDF" -name '*.pdf' | wc -l)" = 4 ] ||
  { cat "$out/generic_single/transcript.txt"; fail "generic_single: not four PDFs: $(ls "$out/generic_single/PDF" 2>&1)"; }
same generic_single
# The batch to paper closes the open dialog 712: its run ends there, its layouts put back. The batch to
# paper's own settings stay, as they do after it alone.
paper=(ZK_RudavUriz_5 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 830 click 2')
run paper 0 "${paper[@]}"
run generic_paper 0 "${generic[@]}" "${paper[@]}"
same generic_paper paper

# Command 1 by two corners, in model space and on a layout.
run single 0 ZK_RudavUriz_1 0,0 420,297
grep -q '^打开: .*BP.*\.pdf' "$out/single/transcript.txt" || { cat "$out/single/transcript.txt"; fail "single: no PDF"; }
same single
run single_sheet 0 CTAB Sheet1 ZK_RudavUriz_1 0,0 297,210
grep -q '^打开: .*BP.*\.pdf' "$out/single_sheet/transcript.txt" ||
  { cat "$out/single_sheet/transcript.txt"; fail "single_sheet: no PDF"; }
same single_sheet
run single_esc 0 ZK_RudavUriz_1 0,0 420,297 '::key Esc'
grep -q '^\*取消\*' "$out/single_esc/transcript.txt" || { cat "$out/single_esc/transcript.txt"; fail "single_esc: Esc did not stop the plot"; }
same single_esc
run single_cancel 0 ZK_RudavUriz_1 '::key S' '::dialog 715 check 913 1' '::dialog 715 click 1' 0,0 420,297 '::file'
same single_cancel

# The multi-drawing batch plots other.dxf, a file per frame beside it.
multi=(ZK_RudavUriz_Multi '::dialog 827 click 897' "::file $out/other.dxf" '::dialog 827 click 899'
  '::dialog 827 click 958')
run multi 0 "${multi[@]}" '::dialog 827 click 1'
[ -s "$out/PDF/other.pdf" ] || { cat "$out/multi/transcript.txt"; fail "multi: other.pdf was not plotted"; }
same multi
run multi_esc 1 "${multi[@]}" '::dialog 827 click 1' '::key Esc' '::msgbox OK'
grep -q '以下图纸未能打印成功' "$out/multi_esc/transcript.txt" || { cat "$out/multi_esc/transcript.txt"; fail "multi_esc: the stop was not told"; }
same multi_esc
run multi_cancel 0 "${multi[@]}" '::dialog 827 click 2'
same multi_cancel
rm -f "$out/PDF/other.pdf"
run generic_multi 0 "${generic[@]}" "${multi[@]}" '::dialog 827 click 1' '::dialog 712 click 1'
[ -s "$out/PDF/other.pdf" ] || { cat "$out/generic_multi/transcript.txt"; fail "generic_multi: other.pdf was not plotted"; }
[ "$(find "$out/generic_multi/PDF" -name '*.pdf' | wc -l)" = 4 ] ||
  { cat "$out/generic_multi/transcript.txt"; fail "generic_multi: not four PDFs: $(ls "$out/generic_multi/PDF" 2>&1)"; }
same generic_multi
echo "kept page setups: commands 1, 2 and the multi-drawing batch, run whole, stopped and cancelled, leave every layout's page setup as it was"
