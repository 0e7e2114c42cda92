#!/usr/bin/env bash
# The multi-drawing batch ("ZK_RudavUriz_Multi") as a user runs it, on copies of the drawings of
# tests/fixtures/multi while another drawing is open: files chosen one by one and a folder with its
# subfolders are listed in dialog 827, counted and plotted to PDF files named after their drawings,
# in each merge mode: a file per frame (spaces_1.pdf ... spaces_5.pdf, one_frame.pdf), one PDF per
# drawing (spaces.pdf of five pages) and one PDF for the batch (its name given in the save dialog).
# Two drawings of one name in one output folder give "north.pdf" and "North (2).pdf". The merges
# call the PDF add-in's command without an unknown command. The list file
# MutiFiels.tmp holds the version, the batch's count, the record count and 16 lines per record,
# and brings the last batch back; Cancel changes nothing.
# Usage: multi_drawing.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
mkdir -p "$out/tmp" "$out/d"
export TMPDIR=$out/tmp
cp -r "$fixtures"/multi/* "$out/d/"
cp "$fixtures/multi/no_frames.dxf" "$out/open.dxf"
list=$APPDATA/Zenkor/MutiFiels.tmp
d=$out/d

# run NAME LINE...: the command on the open drawing, dialog 827 driven by the lines.
run() {
  local name=$1
  shift
  printf '%s\n' ZK_RudavUriz_Multi "$@" >"$out/$name.txt"
  "$host" --console --load "$module" --script "$out/$name.txt" "$out/open.dxf" >"$out/$name.out" 2>&1 ||
    { cat "$out/$name.out"; fail "the $name run failed"; }
}

# files FOLDER: the names in the folder, sorted by their bytes, on one line.
files() { (cd "$1" && ls -1 | LC_ALL=C sort | tr '\n' ' '); }

# pages FILE: the page count of a PDF that qpdf finds sound.
pages() {
  qpdf --check "$1" >/dev/null || fail "$1 is no sound PDF"
  pdfinfo "$1" | sed -n 's/^Pages: *//p'
}

# check_list K N PATH...: the list file holds its version, K (the last batch's count), N, then N
# records of 16 lines, each beginning with the version and the path; lines end as text lines of the
# platform's text files (CR LF).
check_list() {
  local current=$1 records=$2
  shift 2
  [ -f "$list" ] || fail "no MutiFiels.tmp"
  mapfile -t lines < <(tr -d '\r' <"$list")
  [ "$(grep -c $'\r$' "$list")" = "${#lines[@]}" ] || fail "list lines without CR LF"
  [[ ${lines[0]} =~ ^[0-9]{8}$ ]] || fail "list version ${lines[0]}"
  [ "${lines[1]}" = "$current" ] || fail "list K ${lines[1]}, not $current"
  [ "${lines[2]}" = "$records" ] || fail "list N ${lines[2]}, not $records"
  [ "${#lines[@]}" = $((3 + 16 * records)) ] || fail "list of ${#lines[@]} lines for $records records"
  local i=0 path
  for path in "$@"; do
    [ "${lines[$((3 + 16 * i))]}" = "${lines[0]}" ] || fail "record $i has no version"
    [ "${lines[$((4 + 16 * i))]}" = "$path" ] || fail "record $i names ${lines[$((4 + 16 * i))]}, not $path"
    i=$((i + 1))
  done
}

# Two files chosen one by one, a file per frame, in the drawings' own folder's PDF subfolder.
run per_frame '::dialog 827 click 897' "::file $d/spaces.dxf" '::dialog 827 click 897' "::file $d/one_frame.dxf" \
  '::dialog 827 click 899' '::dialog 827 click 958' '::dialog 827 click 1'
[ "$(files "$d/PDF")" = "one_frame.pdf spaces_1.pdf spaces_2.pdf spaces_3.pdf spaces_4.pdf spaces_5.pdf " ] ||
  { cat "$out/per_frame.out"; fail "files per frame: $(files "$d/PDF")"; }
for file in "$d"/PDF/*.pdf; do
  [ "$(pages "$file")" = 1 ] || fail "$file is not one page"
done
check_list 2 2 "$d/spaces.dxf" "$d/one_frame.dxf"
cp "$list" "$out/list_after_first"

# Cancel plots nothing and keeps the list file.
rm -r "$d/PDF"
run cancel '::dialog 827 click 899' '::dialog 827 click 2'
[ ! -e "$d/PDF" ] || fail "Cancel plotted"
cmp -s "$list" "$out/list_after_first" || fail "Cancel changed the list file"

# The last batch comes back from the list file; one PDF per drawing.
run per_drawing '::dialog 827 click 899' '::dialog 827 click 956' '::dialog 827 click 1'
[ "$(files "$d/PDF")" = "one_frame.pdf spaces.pdf " ] ||
  { cat "$out/per_drawing.out"; fail "files per drawing: $(files "$d/PDF")"; }
[ "$(pages "$d/PDF/spaces.pdf")" = 5 ] || fail "spaces.pdf is not five pages"
[ "$(pages "$d/PDF/one_frame.pdf")" = 1 ] || fail "one_frame.pdf is not one page"

# One PDF for the batch, its file named in the save dialog at OK.
mkdir -p "$out/all"
run one_file '::dialog 827 click 899' '::dialog 827 click 957' '::dialog 827 click 1' "::file $out/all/全部图纸.pdf"
[ "$(files "$out/all")" = "全部图纸.pdf " ] || { cat "$out/one_file.out"; fail "one PDF: $(files "$out/all")"; }
[ "$(pages "$out/all/全部图纸.pdf")" = 6 ] || fail "the batch's PDF is not six pages"
# The merges call the PDF add-in's command only once the add-in is loaded: no unknown command.
for name in per_drawing one_file; do
  ! grep -q '未知命令' "$out/$name.out" || { cat "$out/$name.out"; fail "$name: an unknown command was called"; }
done

# A folder with its subfolders (the text file beside the drawings left out), one PDF per drawing
# in a folder of the user's choice; a second "north" drawing takes the name "North (2).pdf". The
# list file keeps paths in the system code page (GB18030), a blank written "*?*".
cp "$d/folder/north.dxf" "$d/folder/sub/North.dxf"
cp "$d/one_frame.dxf" "$d/folder/图纸 甲.dxf"
mkdir -p "$out/fixed"
run folder '::dialog 827 click 898' "::folder $d/folder" '::dialog 827 click 899' '::dialog 827 choose 864 2' \
  '::dialog 827 mouse 877 down 3,3' "::dialog 30002 set 14148 $out/fixed" '::dialog 30002 click 1' \
  '::dialog 827 click 956' '::dialog 827 click 1'
[ "$(files "$out/fixed")" = "North (2).pdf east.pdf north.pdf one_frame.pdf south.pdf spaces.pdf 图纸 甲.pdf " ] ||
  { cat "$out/folder.out"; fail "files of the folder: $(files "$out/fixed")"; }
check_list 7 7 "$d/spaces.dxf" "$d/one_frame.dxf"
iconv -f GB18030 -t UTF-8 "$list" | tr -d '\r' | grep -qxF "$d/folder/图纸*?*甲.dxf" || fail "the Chinese path in the list file"
tr -d '\r' <"$list" | grep -qx "$d/folder/sub/south.DXF" || fail "south.DXF is not listed"
! grep -q notes.txt "$list" || fail "the text file was listed"
echo "multi-drawing batch: files and a folder plotted per frame, per drawing and into one PDF; a clash numbered; MutiFiels.tmp checked; Cancel plotted nothing"
