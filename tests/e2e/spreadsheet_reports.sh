#!/usr/bin/env bash
# spreadsheet_reports.sh HOST PROBE DRAWING CHECK
# The console host runs the paper statistics, the file list and the catalogue (the probe module's
# command ProbeReports): each book is written to a new .xlsx in a private folder of the session in
# the user's temporary folder (never where a planted link points), its path printed on the command line, and python3-openpyxl reads the cells, formula results, merges
# and widths back (CHECK is tests/ui/check_reports.py). Then, with a temporary folder that cannot
# be written (as the user "nobody" when run as root), the reports say so in Chinese and the host
# ends normally.
set -uo pipefail
host=$1 probe=$2 drawing=$3 check=$4
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 0755 "$work"
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
failed=0
mkdir -p "$work/tmp"
# The temporary folder is shared as /tmp is, and a dangling link waits where a book was once written.
chmod 1777 "$work/tmp"
ln -s "$work/planted.xlsx" "$work/tmp/纸张统计.xlsx"
[ "$(id -u)" = 0 ] && chown -h 65533:65533 "$work/tmp/纸张统计.xlsx"
printf 'ProbeReports\n' >script.txt
TMPDIR=$work/tmp "$host" --console --load "$probe" "$drawing" --script script.txt </dev/null >out.txt 2>err.txt ||
  { echo "the host failed:"; cat out.txt err.txt; exit 1; }
books=$(find "$work/tmp" -mindepth 1 -maxdepth 1 -type d -name 'quorlin-books-*')
[ "$(echo "$books" | wc -l)" = 1 ] && [ -n "$books" ] || { echo "not one books folder: $books"; failed=1; }
[ "$(stat -c %a "$books")" = 700 ] || { echo "the books folder is not private"; failed=1; }
[ ! -e "$work/planted.xlsx" ] || { echo "a book was written where the planted link points"; failed=1; }
for book in 纸张统计 文件清单 "目 录"; do
  grep -qF "打开: $books/$book.xlsx" out.txt || { echo "no path of $book.xlsx on the command line:"; cat out.txt; failed=1; }
done
IFS='|' read -r -a statistics <<<"$(sed -n 's/^统计纸张：//p' out.txt)"
IFS='|' read -r -a papers <<<"$(sed -n 's/^图纸纸张：//p' out.txt)"
/usr/bin/python3 "$check" stats "$books/纸张统计.xlsx" "${statistics[@]}" || failed=1
/usr/bin/python3 "$check" filelist "$books/文件清单.xlsx" "${papers[@]}" || failed=1
/usr/bin/python3 "$check" catalogue-1-3-8 "$books/目 录.xlsx" || failed=1

# A temporary folder that cannot be written.
mkdir -p "$work/locked"
chmod 0555 "$work/locked"
mkdir -m 700 "$work/nobody"
run=()
if [ "$(id -u)" = 0 ]; then
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$work/nobody"
fi
printf 'ProbeReports\n::msgbox OK\n::msgbox OK\n::msgbox OK\n' >locked.txt
"${run[@]}" env TMPDIR="$work/locked" HOME="$work/nobody" XDG_RUNTIME_DIR="$work/nobody" \
  "$host" --console --load "$probe" "$drawing" --script locked.txt </dev/null >locked_out.txt 2>&1 ||
  { echo "the host failed with a locked temporary folder:"; cat locked_out.txt; failed=1; }
[ "$(grep -c "电子表格无法保存：没有写入“$work/locked”" locked_out.txt)" = 3 ] ||
  { echo "no message for each report:"; cat locked_out.txt; failed=1; }
[ -z "$(ls -A "$work/locked")" ] || { echo "files were left in the locked folder"; failed=1; }
((failed == 0)) && echo "three books written, read back and checked; a locked folder reported"
exit "$failed"
