#!/usr/bin/env bash
# Sheets whose one entity costs much work inside its own draw or inside the page's handling of what
# it draws (tests/fixtures/make_costly_sheets.py), as a user meets them, with every work budget made
# small (QUORLIN_WORK_LIMIT): on each sheet of the group named, the console host
#   - plots the A3 sheet to PDF ("-plot"; the layout for a layout's sheet), to PNG where a fill or a
#     picture is drawn, and to PLT where texts are outlined: the page is sound;
#   - picks (LIST) at a point inside the sheet;
#   - draws the view of the sheet ("::view"), then ZOOM E and the view of the extents;
#   - runs the plug-in's generic batch (command 2) up to its dialog, Enter traversing the drawing;
#   - writes the batch's output where the sheet names one: one DWG per sheet, or PNG;
#   - erases what a fence across the sheet finds, where the sheet names it.
# Each run must end by itself within its time limit (work that its budget does not see shows as a
# run that does not end sooner under the small bound) with status 0, and the runs the table below
# marks must say that they ended at the bound: the plot's "绘图的工作量已达上限（N 个单位），其余内容
# 未画出" (a PNG's may be its page's bound of what it paints instead), the view's the same after
# "视图：" (or the view's own bound of what one drawing paints), the
# pick's and the fence's "…，已按选中处理。", the batch's PNG output the plot's line; the DWG export writes a drawing
# another program reads. Every run of the group is made; the failures are listed as they come and
# counted at the end.
# Usage: costly_sheets.sh HOST MODULE DRIVERS FIXTURES GROUP
set -uo pipefail
host=$(realpath "$1") module=$(realpath "$2") drivers=$(realpath "$3") fixtures=$(realpath "$4") group=$5
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
# COSTLY_KEEP set: the runs' folders stay for a look.
trap '[ -n "${COSTLY_KEEP:-}" ] && echo "runs kept in $out" || rm -rf "$out"' EXIT
source "$e2e/plot_home.sh"
plot_home "$out" "$drivers"
cp "$examples"/plotters/Quorlin_P{DF,NG}.{pc3,pmp} "$out/plotters/"
plt_plotter() { # the PLT plotter, put back for each run (the plug-in's batch keeps the folder to its own)
  cp "$fixtures"/plot/pc3/Z_PLT.pc3 "$fixtures"/plot/pmp/Z_PLT.pmp "$out/plotters/"
}
limit=1000000
# Seconds a run may take, and the address space it may take: under the small bound a run keeps
# little (a run loading the plug-in and plotting takes some 600 MB of address space), so a drawing
# that keeps memory its work does not count fails here instead of filling the machine.
seconds=${COSTLY_RUN_SECONDS:-60}
memory_kb=1500000

# The groups: each sheet's row is "NAME SPACE PICK TOLD EXTRAS": the space plotted (Model or the
# layout Layout1, the one the drawing shows), the point picked, the runs that must tell their bound
# (p: the PDF, PNG and PLT plots, k: the pick, v: the view of the sheet, f: the fence; "-": none)
# and the further runs (png: the PNG plot, plt: the PLT plot, dwg: the batch's DWG export,
# batchpng: the batch's PNG output, fence: the fence, "-": none).
# A run not marked may rightly end within the bound: what lies outside the window or the pick box,
# and copies of a block that draws nothing, cost only what finding that out costs.
case $group in
  blocks)
    sheets=("dimension_over_empty_arrays Model 120,50 - -"
      "block_tree Model 90,105 pv dwg"
      "dimension_array Model 5,5 pv -"
      "picture_copies Model 100,100 pv png,batchpng"
      "attributed_reference Model 5,290 pv -") ;;
  hatch)
    sheets=("gap_hatch Model 210,150 - png"
      "gap_hatch_wide Model 210,150 - png"
      "island_hatch Model 218.333,149.85 pv png"
      "ring_hatches Model 100,160 - png"
      "spline_edge_hatch Model 5,5 - png"
      "dense_pattern_hatch Model 210,150 pv png") ;;
  curves)
    sheets=("zigzag_spline Model 5,290 - -"
      "zigzag_spline_array Model 5,290 pv -"
      "fit_spline_array Model 100,160 pkv -"
      "bulge_polyline Model 100,160 pkv -"
      "old_polyline_array Model 100,160 pkv -"
      "spline_leader Model 5,290 pv -") ;;
  linetypes)
    sheets=("long_dash_array Model 100,160 pkv -"
      "ellipse_linetype Model 100,160 - -"
      "arc_linetype Model 100,160 - -"
      "clipped_viewport Layout1 100,160 pv -"
      "clipped_line_array Layout1 100,160 pv -"
      "spline_clipped_viewport Layout1 100,160 pv -"
      "many_viewports Layout1 5,290 pv -") ;;
  annotations)
    sheets=("long_mtext Model 5,5 pv -"
      "wide_text Model 5,5 pv png"
      "big_table Model 415,5 pv -"
      "long_proxy Model 100,160 pkv -"
      "wipeout_vertices Model 210,148 pv png"
      "image_clip Model 210,148 pv png") ;;
  texts)
    sheets=("long_paragraph Model 10,286.99 pkv -"
      "paragraph_breaks Model 20.5,279 pv -"
      "clipped_texts Layout1 100,160 pv plt"
      "cjk_text_array Model 400,145 pv plt"
      "fence_lines Model 210,150 pvf fence") ;;
  *)
    echo "unknown group $group" >&2
    exit 2 ;;
esac

# COSTLY_SHEETS, a pattern (grep -E), keeps only the sheets whose names it matches.
kept=()
for row in "${sheets[@]}"; do
  grep -qE "${COSTLY_SHEETS:-.}" <<<"${row%% *}" && kept+=("$row")
done
sheets=("${kept[@]}")
names=()
for row in "${sheets[@]}"; do names+=("${row%% *}"); done
/usr/bin/python3 "$fixtures/make_costly_sheets.py" "$out/sheets" "${names[@]}" || { echo "FAIL: the sheets were not made" >&2; exit 1; }

failures=()
fail() {
  echo "FAIL: $*" >&2
  failures+=("$*")
}

# run NAME SHEET WITH_MODULE LINES...: the console host on a copy of the sheet (with its pictures)
# runs the lines under the small bound in $out/NAME (a home of its own); its transcript is
# $out/NAME/transcript.txt. Answers whether it ended by itself with status 0.
run() {
  local name=$1 sheet=$2 with_module=$3
  shift 3
  local dir=$out/$name
  mkdir -p "$dir/appdata"
  cp "$out/sheets/$sheet.dxf" "$dir/sheet.dxf"
  cp "$out"/sheets/*.png "$dir/" 2>/dev/null
  cp -r "$APPDATA/cadhost" "$dir/appdata/"
  printf '%s\n' "$@" >"$dir/script.txt"
  local load=()
  [ "$with_module" = yes ] && load=(--load "$module")
  local status=0
  (cd "$dir" && ulimit -v $memory_kb && APPDATA=$dir/appdata TMPDIR=$dir QUORLIN_WORK_LIMIT=$limit \
    timeout -k 5 "$seconds" "$host" --console "${load[@]}" --script "$dir/script.txt" "$dir/sheet.dxf" \
    >"$dir/transcript.txt" 2>&1) || status=$?
  if ((status == 124 || status == 137)); then
    fail "$name: the run did not end within $seconds s (last: $(tail -n 2 "$dir/transcript.txt" | tr '\n' ' '))"
    return 1
  fi
  if ((status != 0)); then
    fail "$name: status $status (last: $(tail -n 4 "$dir/transcript.txt" | tr '\n' ' '))"
    return 1
  fi
}

told() { # told NAME TEXT: the run's transcript holds the text
  grep -qF -- "$2" "$out/$1/transcript.txt" || fail "$1: \"$2\" is not told"
}

told_either() { # told_either NAME TEXT OTHER: the run's transcript holds one of the texts
  grep -qF -e "$2" -e "$3" "$out/$1/transcript.txt" || fail "$1: neither \"$2\" nor \"$3\" is told"
}

plot_lines() { # plot_lines SPACE DEVICE MEDIA FILE [Y]: the "-plot" answers for the A3 sheet (Y: to a
  # file, asked of a plotter)
  if [ "$1" = Model ]; then
    printf '%s\n' -plot y Model "$2" "$3" M L N W 0,0 420,297 F C N . Y A ${5:+"$5"} "$4" N Y
  else
    printf '%s\n' -plot y "$1" "$2" "$3" M L N W 0,0 420,297 F C N . Y N N N ${5:+"$5"} "$4" N Y
  fi
}

png_size() { # png_size FILE: "WIDTH HEIGHT" of a PNG file Pillow reads whole
  /usr/bin/python3 -c 'import sys; from PIL import Image; i = Image.open(sys.argv[1]); i.load(); print(*i.size)' "$1"
}

plot_bound="绘图的工作量已达上限（$limit 个单位），其余内容未画出"
view_bound='视图：一次绘制的图形已达视图的上限，其余内容未画出（放大视图可见）'
# A PNG's page may end first at the bound of what it paints (a text stretched over the whole page).
paint_bound='页面上的图形要画的像素已达上限（'
batch=(ZK_RudavUriz_2 '' '::dialog 605 key Enter')

for row in "${sheets[@]}"; do
  read -r sheet space pick must extras <<<"$row"
  tells() { [[ $must == *$1* ]]; }

  mapfile -t lines < <(plot_lines "$space" Quorlin_PDF.pc3 'ISO_A3_(420.00_x_297.00_MM)' sheet.pdf)
  if run "${sheet}_pdf" "$sheet" no "${lines[@]}"; then
    tells p && told "${sheet}_pdf" "$plot_bound"
    qpdf --check "$out/${sheet}_pdf/sheet.pdf" >/dev/null 2>&1 || fail "${sheet}_pdf: the PDF is not sound"
  fi

  if [[ $extras == *png* ]]; then
    mapfile -t lines < <(plot_lines "$space" Quorlin_PNG.pc3 'A3_(1680.00_x_1188.00_Pixels)' sheet.png)
    if run "${sheet}_png" "$sheet" no "${lines[@]}"; then
      tells p && told_either "${sheet}_png" "$plot_bound" "$paint_bound"
      size=$(png_size "$out/${sheet}_png/sheet.png" 2>/dev/null)
      [ "$size" = "1680 1188" ] || fail "${sheet}_png: the PNG is not a whole 1680 x 1188 picture ($size)"
    fi
  fi

  if [[ $extras == *plt* ]]; then
    mapfile -t lines < <(plot_lines "$space" Z_PLT.pc3 'P_(420.00_x_297.00_MM)' sheet.plt Y)
    plt_plotter
    if run "${sheet}_plt" "$sheet" no "${lines[@]}"; then
      tells p && told "${sheet}_plt" "$plot_bound"
      grep -q 'PG;' "$out/${sheet}_plt/sheet.plt" 2>/dev/null || fail "${sheet}_plt: the PLT is not ended"
    fi
  fi

  if [[ $extras == *fence* ]]; then
    if run "${sheet}_fence" "$sheet" no ZOOM W -10,-10 430,310 ERASE F 5,150 415,150 '' ''; then
      tells f && told "${sheet}_fence" '，已按选中处理。'
    fi
  fi

  if run "${sheet}_pick" "$sheet" no ZOOM W -10,-10 430,310 LIST "$pick" ''; then
    tells k && told "${sheet}_pick" '，已按选中处理。'
  fi

  if run "${sheet}_view" "$sheet" no '::view 840 594 sheet_view.png' ZOOM E '::view 840 594 extents_view.png'; then
    # The view of the sheet tells its bound before ZOOM asks its question: the work bound, or the
    # bound of what one drawing of the view paints.
    if tells v && ! sed '/\[范围(E)\/窗口(W)\]/q' "$out/${sheet}_view/transcript.txt" | grep -qF \
      -e "视图：$plot_bound" -e "$view_bound"; then
      fail "${sheet}_view: the view of the sheet did not tell \"视图：$plot_bound\" or \"$view_bound\""
    fi
    for picture in sheet_view extents_view; do
      [ "$(png_size "$out/${sheet}_view/$picture.png" 2>/dev/null)" = "840 594" ] ||
        fail "${sheet}_view: $picture.png is not the view's picture"
    done
  fi

  # The search for frames ends and its dialog opens (and is closed).
  if run "${sheet}_batch" "$sheet" yes "${batch[@]}" '::dialog 712 click 2'; then
    told "${sheet}_batch" '[计算图框............] 10/10'
  fi

  if [[ $extras == *dwg* ]]; then
    # One DWG (written as DXF) per sheet: the sheet's drawing, read by another program, holds the
    # sheet whole (one reference to a block of the frame, the circle and the three references to
    # the tree) and every block of the tree.
    if run "${sheet}_dwg" "$sheet" yes "${batch[@]}" '::dialog 712 choose 863 6' '::dialog 712 click 1'; then
      got=$(/usr/bin/python3 - "$out/${sheet}_dwg/DWG/sheet.dxf" 2>&1 <<'PY'
import collections, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
(reference,) = doc.modelspace()
kinds = collections.Counter(e.dxftype() for e in doc.blocks[reference.dxf.name])
print(" ".join(f"{k}:{n}" for k, n in sorted(kinds.items())), sum(b.name.startswith("TREE") for b in doc.blocks))
PY
)
      [ "$got" = "CIRCLE:1 INSERT:3 LWPOLYLINE:1 26" ] || fail "${sheet}_dwg: the sheet's drawing holds $got"
    fi
  fi

  if [[ $extras == *batchpng* ]]; then
    # The batch tells in a box which sheets were drawn short, and why.
    if run "${sheet}_batchpng" "$sheet" yes "${batch[@]}" '::dialog 712 choose 863 3' '::dialog 712 click 1' \
      '::msgbox OK'; then
      told "${sheet}_batchpng" "$plot_bound"
      count=$(find "$out/${sheet}_batchpng" -path '*/PNG/*.png' | wc -l)
      [ "$count" = 1 ] || fail "${sheet}_batchpng: $count PNG sheets instead of 1"
    fi
  fi
done

if ((${#failures[@]})); then
  echo "${#failures[@]} checks failed in group $group (above)" >&2
  exit 1
fi
echo "ok: every run of group $group ended at its bound"
