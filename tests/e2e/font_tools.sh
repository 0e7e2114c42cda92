#!/usr/bin/env bash
# The font check ("ZK_RudavUriz_20", dialog 835) and the font export ("ZK_RudavUriz_21") as a user
# runs them, on font folders made by make_font_folders.py: fontconfig's folder, the host's fonts
# folder and a support path in the host's profile.
#  check:  tools_fonts.dxf names "txt" (found as txt.shx), "ROMANS.SHX" and "simsun.ttf" (found,
#          the latter a font of a collection), "simsun.ttc" (missing as simsun.ttc.shx) and
#          "a.shx" / "b.shx" (missing): dialog 835 lists MISS and TTC; a replacement is chosen for
#          one row, for selected rows, for every missing font; OK writes both file names of each
#          changed style and regenerates; Cancel writes nothing; with nothing missing the user is
#          asked whether to see every style.
#  export: tools_fonts_export.dxf: the font files found are copied byte for byte into "Fonts" in
#          the chosen folder (two fonts of one collection as one file), the missing ones reported.
# Usage: font_tools.sh HOST MODULE FIXTURES
set -uo pipefail
host=$1 module=$2 fixtures=$3
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
source "$e2e/scratch_home.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# run NAME FIXTURE [--complete]: the script on stdin in a home of its own with its font folders;
# the drawing is saved as $work/NAME/out.dxf. The host's exit code goes to $status.
run() {
  local name=$1 fixture=$2 complete=${3:-}
  local root=$work/$name
  mkdir -p "$root/appdata/cadhost/r25.1/chs" "$root/drv" "$root/plotters" "$root/styles"
  /usr/bin/python3 "$e2e/make_font_folders.py" "$root" $complete
  printf '%s\n' "ACAD=$root/support" "ACADDRV=$root/drv" "PrinterConfigDir=$root/plotters" \
    "PrinterDescDir=$root/plotters" "PrinterStyleSheetDir=$root/styles" >"$root/appdata/cadhost/r25.1/chs/profile.txt"
  cp "$fixtures/$fixture" "$root/in.dxf"
  { cat; printf '%s\n' SAVEAS "$root/out.dxf"; } >"$root/script.txt"
  APPDATA=$root/appdata XDG_DATA_HOME=$root/data FONTCONFIG_FILE=$root/fonts.conf \
    "$host" --console --load "$module" --script "$root/script.txt" "$root/in.dxf" >"$root/log.txt" 2>&1
  status=$?
}

# styles NAME LINE...: the saved drawing's text styles ("name font big-font") hold these lines.
styles() {
  local name=$1
  shift
  /usr/bin/python3 - "$work/$name/out.dxf" "$@" <<'PY' || { cat "$work/$name/log.txt"; fail "$name: styles"; }
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
have = {f"{s.dxf.name} {s.dxf.font} {s.dxf.get('bigfont', '')}".strip() for s in doc.styles}
missing = [line for line in sys.argv[2:] if line not in have]
if missing:
    print("not found:", missing, "styles:", sorted(have))
    sys.exit(1)
PY
}

# says NAME TEXT: the command line showed the text (line feeds as "\n").
says() {
  /usr/bin/python3 -c 'import sys; sys.exit(sys.argv[2].encode().decode("unicode_escape").encode("latin-1").decode() not in open(sys.argv[1]).read())' \
    "$work/$1/log.txt" "$2" || { cat "$work/$1/log.txt"; fail "$1: no \"$2\""; }
}

# The popups list one font per row, 120 pixels wide: the middle of item i of one column.
item() { echo "59,$((32 + 21 * $1))"; }
choose() { printf '%s\n' "::dialog 605 mouse 0 down $(item "$1")" "::dialog 605 mouse 0 up $(item "$1")"; }
# Items of the normal fonts: romans.shx, txt.shx, zenkor_en.shx; of the big fonts: gbcbig.shx,
# hztxt.shx, zenkor_hz.shx. Rows of dialog 835: MISS, TTC.
ROMANS=0 TXT=1 GBCBIG=0
UNCHANGED=("Standard txt" "R ROMANS.SHX gbcbig.shx" "SONG simsun.ttf" "TWICE txt.shx")

run one_row tools_fonts.dxf < <({ echo ZK_RudavUriz_20; echo '::dialog 835 click 1164 1 2'; choose $TXT; echo '::dialog 835 click 1'; })
((status == 0)) || { cat "$work/one_row/log.txt"; fail "one_row: exit $status"; }
styles one_row "TTC txt.shx hztxt.shx" "MISS a.shx b.shx" "${UNCHANGED[@]}"
says one_row "正在重生成模型。"

run selected_rows tools_fonts.dxf < <({ echo ZK_RudavUriz_20; printf '%s\n' '::dialog 835 click 1164 0 1' \
  '::dialog 835 click 1164 1 1 shift' '::dialog 835 click 1164 1 3'; choose $GBCBIG; echo '::dialog 835 click 1'; })
((status == 0)) || { cat "$work/selected_rows/log.txt"; fail "selected_rows: exit $status"; }
styles selected_rows "TTC simsun.ttc.shx gbcbig.shx" "MISS a.shx gbcbig.shx" "${UNCHANGED[@]}"

run all_missing tools_fonts.dxf < <({ echo ZK_RudavUriz_20; echo '::dialog 835 click 974'; choose $ROMANS; echo '::dialog 835 click 1'; })
((status == 0)) || { cat "$work/all_missing/log.txt"; fail "all_missing: exit $status"; }
styles all_missing "TTC romans.shx hztxt.shx" "MISS romans.shx b.shx" "${UNCHANGED[@]}"

run cancelled tools_fonts.dxf < <({ echo ZK_RudavUriz_20; echo '::dialog 835 click 974'; choose $ROMANS; echo '::dialog 835 click 2'; })
((status == 0)) || { cat "$work/cancelled/log.txt"; fail "cancelled: exit $status"; }
styles cancelled "TTC simsun.ttc hztxt.shx" "MISS a.shx b.shx" "${UNCHANGED[@]}"
! grep -Fq "正在重生成模型" "$work/cancelled/log.txt" || fail "cancelled: regenerated"

run nothing_missing tools_fonts.dxf --complete < <(printf '%s\n' ZK_RudavUriz_20 '::msgbox NO')
((status == 0)) || { cat "$work/nothing_missing/log.txt"; fail "nothing_missing: exit $status"; }
says nothing_missing "[字体文件检查] 无字体文件缺失 !\n\n是否继续查看所有的字体样式 ?"
# Shown anyway: every style listed, the check box ticked and disabled.
run all_shown tools_fonts.dxf --complete < <(printf '%s\n' ZK_RudavUriz_20 '::msgbox YES' '::dialog 835 check 942 0')
((status == 1)) || fail "all_shown: exit $status"
grep -Fq "control 942 of dialog 835 is disabled" "$work/all_shown/log.txt" || { cat "$work/all_shown/log.txt"; fail "942 not disabled"; }

# The replacement popup spreads 25, 400 and 900 normal fonts over 2, 11 and 21 columns: it is given
# 240, 1320 and 2520 pixels, which its layout rounds to equal columns (241, 1323, 2523), and rows of
# 21 pixels under a caption row (13, 37 and 43 rows).
popup_sizes=(25 "241 x 297" 400 "1323 x 801" 900 "2523 x 927")
while ((${#popup_sizes[@]})); do
  count=${popup_sizes[0]} size=${popup_sizes[1]}
  popup_sizes=("${popup_sizes[@]:2}")
  name=popup_$count
  mkdir -p "$work/$name/fonts"
  for ((i = 3; i < count; i++)); do printf 'AutoCAD-86 shapes 1.0\r\n' >"$work/$name/fonts/extra$i.shx"; done
  run "$name" tools_fonts.dxf < <(printf '%s\n' ZK_RudavUriz_20 '::dialog 835 click 974' "::dialog 605 png $work/$name/popup.png" \
    '::dialog 605 key Esc' '::dialog 835 click 2')
  ((status == 0)) || { cat "$work/$name/log.txt"; fail "$name: exit $status"; }
  got=$(/usr/bin/python3 -c 'import struct, sys; print("%d x %d" % struct.unpack(">II", open(sys.argv[1], "rb").read(24)[16:]))' \
    "$work/$name/popup.png")
  [ "$got" = "$size" ] || fail "$name: the popup is $got instead of $size"
done

# The export into a new folder: three files found (txt.shx from the support path, where it comes
# last; simsun.ttc once for its two fonts; gbcbig.shx), a.shx and b.shx missing.
export_to() { printf '%s\n' ZK_RudavUriz_21 "::dialog 30002 set 14148 $1" '::dialog 30002 click 1' "${@:2}"; }
run missing tools_fonts_export.dxf < <(export_to "$work/missing/出图" '::msgbox YES' '::msgbox OK')
((status == 0)) || { cat "$work/missing/log.txt"; fail "missing: exit $status"; }
says missing "[字体文件导出] 当前图形共用到字体文件 5 个：\n\n    其中缺失字体文件 2 个，导出字体文件 3 个 !\n\n缺失的字体文件如下：\n\n    a.shx\n    b.shx\n"
copied=$(cd "$work/missing/出图/Fonts" && ls | tr '\n' ' ')
[ "$copied" = "gbcbig.shx simsun.ttc txt.shx " ] || fail "missing: copied $copied"
for source in support/txt.shx fonts/sub/simsun.ttc data/fonts/gbcbig.shx; do
  cmp "$work/missing/$source" "$work/missing/出图/Fonts/$(basename "$source")" || fail "missing: $source copied wrong"
done
says missing "打开: $work/missing/出图/Fonts"

mkdir -p "$work/complete/out"
run complete tools_fonts_export.dxf --complete < <(export_to "$work/complete/out" '::msgbox OK')
((status == 0)) || { cat "$work/complete/log.txt"; fail "complete: exit $status"; }
says complete "[字体文件导出] 共计导出 5 个字体文件 !"

run cancelled_export tools_fonts_export.dxf < <(printf '%s\n' ZK_RudavUriz_21 '::dialog 30002 click 2')
((status == 0)) || { cat "$work/cancelled_export/log.txt"; fail "cancelled_export: exit $status"; }
! grep -Fq "[字体文件导出]" "$work/cancelled_export/log.txt" || fail "cancelled_export: reported"

# A file in the way of the Fonts folder: reported, nothing copied.
mkdir -p "$work/blocked/out" && echo x >"$work/blocked/out/Fonts"
run blocked tools_fonts_export.dxf < <(export_to "$work/blocked/out" '::msgbox OK')
((status == 0)) || { cat "$work/blocked/log.txt"; fail "blocked: exit $status"; }
says blocked "[字体文件导出] 无法创建目录 < $work/blocked/out/Fonts > ，未导出字体文件 !"
[ "$(cat "$work/blocked/out/Fonts")" = x ] || fail "blocked: the file in the way was touched"

# A copy that fails (a folder where txt.shx would go) is listed and not counted.
mkdir -p "$work/failed/out/Fonts/txt.shx"
run failed tools_fonts_export.dxf --complete < <(export_to "$work/failed/out" '::msgbox OK')
((status == 0)) || { cat "$work/failed/log.txt"; fail "failed: exit $status"; }
says failed "[字体文件导出] 当前图形共用到字体文件 5 个：\n\n    其中缺失字体文件 0 个，导出字体文件 4 个 !\n\n无法复制的字体文件如下：\n\n    txt.shx\n"

# As an unprivileged user, a folder that user cannot write: the Fonts folder cannot be made.
if ((EUID == 0)); then
  mkdir -p "$work/readonly/out"
  chmod 555 "$work/readonly/out"
  /usr/bin/python3 "$e2e/make_font_folders.py" "$work/readonly"
  mkdir -p "$work/readonly/appdata" "$work/readonly/runtime"
  chmod -R a+rwX "$work/readonly/appdata" "$work/readonly/runtime" && chown 65534 "$work/readonly/runtime"
  chmod a+rx "$work" "$work/readonly"
  cp "$fixtures/tools_fonts_export.dxf" "$work/readonly/in.dxf" && chmod a+r "$work/readonly/in.dxf"
  export_to "$work/readonly/out" '::msgbox OK' >"$work/readonly/script.txt"
  chmod a+r "$work/readonly/script.txt"
  HOME=$work/readonly APPDATA=$work/readonly/appdata XDG_DATA_HOME=$work/readonly/data XDG_RUNTIME_DIR=$work/readonly/runtime \
    FONTCONFIG_FILE=$work/readonly/fonts.conf setpriv --reuid=65534 --regid=65534 --clear-groups \
    "$host" --console --load "$module" --script "$work/readonly/script.txt" "$work/readonly/in.dxf" \
    >"$work/readonly/log.txt" 2>&1
  grep -Fq "[字体文件导出] 无法创建目录 < $work/readonly/out/Fonts >" "$work/readonly/log.txt" ||
    { cat "$work/readonly/log.txt"; fail "readonly: not reported"; }
  [ ! -e "$work/readonly/out/Fonts" ] || fail "readonly: a Fonts folder was made"
fi
echo ok
