#!/usr/bin/env bash
# The title-block library editor ("ZK_RudavUriz_3") as a user runs it, on graphics.dxf
# (tests/fixtures/make_frame_insert_fixtures.py):
#   define    a double click below the empty frame list picks the frame "TK_LIB"; dialog 717 takes
#             the naming rule "A_C" (dialog 718), the ranges A and C, the plot range and the
#             registration stamp picked as rectangles; a second frame "TK_LIB_A2" copies them from
#             the first and takes the paper A2 from the paper popup; the catalogue page adds two
#             columns (the second one 2000 high, so leaving the page asks, and No keeps the page),
#             deletes the first and switches the border lines off; the other page takes "/" as title
#             separator, centres field A and picks the own names (dialog 834), one of them renamed.
#             OK writes BPlot_TK.tk, equal to tests/e2e/expected/tk_library_editor.tk.
#   import    Import of frame_batch.tk (keeping the records), then Cancel: the file is untouched,
#             and OK in a second run writes the same file again, so the library in memory was the
#             file's.
#   readonly  with the file read-only, OK says the file could not be written and the editor stays
#             open (Cancel then closes it); the file is untouched.
# Pictures of the dialogs go to the folder QUORLIN_PICTURES_DIR names (docs/pictures), else to the
# scratch folder.
# Usage: tk_library_editor.sh HOST MODULE FIXTURES EXPECTED
set -euo pipefail
host=$1 module=$2 fixtures=$3 expected=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pictures=${QUORLIN_PICTURES_DIR:-$out/pictures}
mkdir -p "$pictures"

work=$out
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
library=$APPDATA/Zenkor/BPlot_TK.tk
cp "$fixtures/frame_insert/graphics.dxf" "$out/graphics.dxf"

click() { printf '%s\n' "::dialog $1 mouse 0 down $2" "::dialog $1 mouse 0 up $2"; }

# run NAME [SCRIPT LINES...]: the host on graphics.dxf with the one home of this test.
run() {
  local name=$1
  shift
  { printf '%s\n' ZOOM E ZK_RudavUriz_3; printf '%s\n' "$@"; } >"$out/$name.txt"
  "$host" --console --load "$module" --script "$out/$name.txt" "$out/graphics.dxf" >"$out/$name.out" 2>&1 ||
    { cat "$out/$name.out"; fail "the $name run failed"; }
}

run define \
  '::dialog 584 dblclick 1164 -1 0' '0,-30000' \
  '::dialog 717 click 891' '::dialog 718 set 216 A_C' "::dialog 718 png $pictures/dlg_tk_name_718.png" \
  '::dialog 718 click 1' \
  '::dialog 717 click 882' '33000,-39000' '41000,-38000' \
  '::dialog 717 click 884' '33000,-37000' '41000,-35000' \
  '::dialog 717 click 899' '0,-40000' '42000,-10300' \
  '::dialog 717 click 897' '3000,-39000' '7000,-35000' \
  "::dialog 717 png $pictures/dlg_tk_set_717.png" '::dialog 717 click 1' \
  '::dialog 584 dblclick 1164 -1 0' '100000,-30000' \
  '::dialog 717 click 959' "$(click 605 60,32)" \
  '::dialog 717 click 880' "$(click 605 60,74)" \
  "::dialog 717 png $pictures/dlg_tk_set_717_copied.png" '::dialog 717 click 1' \
  "::dialog 804 png $pictures/dlg_tk_define_804_frames.png" \
  '::dialog 804 choose 902 1' \
  '::dialog 805 click 897' "$(click 605 75,32)" '0,0' '2000,800' \
  '::dialog 805 click 897' "$(click 605 75,32)" '0,0' '1500,2000' \
  '::dialog 805 check 898 0' "::dialog 804 png $pictures/dlg_tk_define_804_catalogue.png" \
  '::dialog 804 choose 902 2' '::msgbox NO' \
  '::dialog 805 click 224' "$(click 605 75,32)" \
  '::dialog 804 choose 902 2' '::msgbox YES' \
  '::dialog 808 set 912 /' '::dialog 808 check 906 1' '::dialog 808 check 932 1' \
  '::dialog 808 click 935' '::dialog 834 click 1164 1 1' '::dialog 834 set 202 A3 加 半' \
  "::dialog 834 png $pictures/dlg_tk_name_define_834.png" '::dialog 834 click 1' \
  "::dialog 804 png $pictures/dlg_tk_define_804_other.png" \
  '::dialog 804 choose 902 0' '::dialog 804 click 1'
[ "$(grep -c '两者相差过大' "$out/define.out")" = 2 ] || fail "leaving the catalogue page did not ask twice"
cmp "$library" "$expected/tk_library_editor.tk" ||
  fail "BPlot_TK.tk differs from expected/tk_library_editor.tk"

run import '::dialog 804 click 895' "::file $fixtures/frame_batch.tk" '::msgbox YES' \
  "::dialog 804 png $pictures/dlg_tk_define_804_imported.png" '::dialog 804 click 2' \
  ZK_RudavUriz_3 '::dialog 804 click 1'
grep -q '原图框信息是否保留' "$out/import.out" || fail "the import did not ask whether to keep the records"
cmp "$library" "$expected/tk_library_editor.tk" || fail "Cancel after an import did not restore the library"

chmod a-w "$library"
run readonly '::dialog 804 click 1' '::msgbox OK' '::dialog 804 click 2'
grep -q '写入操作有误' "$out/readonly.out" || fail "the failed write was not told: $(cat "$out/readonly.out")"
cmp "$library" "$expected/tk_library_editor.tk" || fail "the read-only library file changed"
