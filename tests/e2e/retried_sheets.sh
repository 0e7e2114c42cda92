#!/usr/bin/env bash
# A generic batch (command 2 on the sample's eight sheets, PDF) whose sheet fails on the run and is
# tried again: the console host's exit status follows what reached the user, whatever "-plot"
# failed on the way.
#   case                  the sheet fails because               then                    status
#   written_on_the_retry  a folder stands where d01.pdf goes     it is gone: all 8 PDFs  0
#   failed_again          the same folder stays                  d01 named, 7 PDFs       1
#   merged_failed_again   a folder stands where the merged run's page 3 goes, and stays:
#                         the other 7 pages are joined in order, sheet 3 named           1
# A failed sheet names the batch's retry (Plot_BaseFun1_Standby) as the failed command, never the
# plot. The host reads its script from a pipe: the abort button pressed while the first sheet plots
# makes the run ask "是否中断打印 ？" before the second, the script says No, and the host then waits
# for its next line; meanwhile the case changes the disk as a user would (the folder removed, or
# one put where a page goes), and the retry comes after.
# Usage: retried_sheets.sh HOST MODULE DRIVERS SAMPLE
set -uo pipefail
host=$1 module=$2 drivers=$3 sample=$4
out=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"

# run NAME LINES...: the host on a copy of the sample in $out/NAME (a home of its own), fed the
# lines through a pipe. Once it has asked whether to stop, `at_pause` (when set) is called with the
# case's folder, the lines of the array `after` are fed and the input ends. Sets `status`.
run() {
  local name=$1
  shift
  local dir=$out/$name
  plot_home "$dir" "$drivers"
  mkdir -p "$APPDATA/Zenkor" "$dir/tmp"
  export TMPDIR=$dir/tmp
  cp "$sample" "$dir/d.dxf"
  [ -z "${prepare:-}" ] || "$prepare" "$dir"
  mkfifo "$dir/input"
  "$host" --console --load "$module" "$dir/d.dxf" <"$dir/input" >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
  pid=$!
  exec {feed}>"$dir/input"
  printf '%s\n' "$@" >&"$feed"
  local waited=0
  until grep -qF '[Zenkor] 是否中断打印 ？' "$dir/stdout.txt"; do
    kill -0 "$pid" 2>/dev/null ||
      fail "$name: the host ended before it asked"$'\n'"$(cat "$dir/stdout.txt" "$dir/stderr.txt")"
    ((waited++ < 600)) || fail "$name: the host did not ask whether to stop"
    sleep 0.1
  done
  # The first sheet's turn is over and the second has not begun.
  [ -z "$(find "$dir" -name 'd0[2-8].pdf' -o -name '[2-8].pdf')" ] ||
    fail "$name: the run went on while the host waited"
  [ -z "${at_pause:-}" ] || "$at_pause" "$dir"
  ((${#after[@]} == 0)) || printf '%s\n' "${after[@]}" >&"$feed"
  exec {feed}>&-
  wait "$pid"
  status=$?
  pid=
}

generic=(ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0')
pause=('::dialog 712 key Esc' '::msgbox NO')
first_blocked() { mkdir -p "$1/PDF/d01.pdf"; }
first_freed() { rmdir "$1/PDF/d01.pdf"; }
# The merged run's page folder, made when the run began, in the plug-in's temporary folder.
page_three_blocked() {
  local pages
  pages=$(find "$1/home" -type d -name 'pages-*')
  if [ -z "$pages" ] || [ "$(wc -l <<<"$pages")" != 1 ]; then
    fail "merged_failed_again: no one page folder ($pages)"
  fi
  mkdir "$pages/3.pdf"
}
pdfs() { find "$out/$1/PDF" -name '*.pdf' -type f | sort; }
told() { grep -cF -- "$2" "$out/$1/stdout.txt"; }
transcript() { cat "$out/$1/stdout.txt" "$out/$1/stderr.txt"; }

# The folder is gone before the retry: every sheet written, no failure.
prepare=first_blocked at_pause=first_freed after=()
run written_on_the_retry "${generic[@]}" '::dialog 712 click 1' "${pause[@]}"
((status == 0)) || fail "written_on_the_retry: status $status"$'\n'"$(transcript written_on_the_retry)"
[ "$(pdfs written_on_the_retry | wc -l)" = 8 ] ||
  fail "written_on_the_retry: $(pdfs written_on_the_retry | wc -l) PDFs"
for pdf in $(pdfs written_on_the_retry); do
  qpdf --check "$pdf" >/dev/null || fail "written_on_the_retry: $pdf is not sound"
done
[ "$(told written_on_the_retry '/PDF/d01.pdf”不是文件，不能写入。')" = 1 ] ||
  fail "written_on_the_retry: the run's failure was not told once"
[ "$(told written_on_the_retry '重试后仍未打印成功')" = 0 ] ||
  fail "written_on_the_retry: a sheet was named as failed"
! grep -q '^quorlin-host:' "$out/written_on_the_retry/stderr.txt" ||
  fail "written_on_the_retry: the host named a failure:"$'\n'"$(transcript written_on_the_retry)"

# The folder stays: the sheet fails again, is named, and the batch fails by its retry.
prepare=first_blocked at_pause='' after=('::msgbox OK')
run failed_again "${generic[@]}" '::dialog 712 click 1' "${pause[@]}"
((status == 1)) || fail "failed_again: status $status"$'\n'"$(transcript failed_again)"
grep -qF 'the command Plot_BaseFun1_Standby failed' "$out/failed_again/stderr.txt" ||
  fail "failed_again: the retry is not named as failed"$'\n'"$(transcript failed_again)"
grep -q -- '-PLOT' "$out/failed_again/stderr.txt" && fail "failed_again: the plot is named as the failure"
[ "$(told failed_again '/PDF/d01.pdf”不是文件，不能写入。')" = 2 ] ||
  fail "failed_again: the failure was not told on the run and on the retry"
grep -qzF $'[Zenkor打印] 以下图纸重试后仍未打印成功：\n\nd01' "$out/failed_again/stdout.txt" ||
  fail "failed_again: the sheet was not named"$'\n'"$(transcript failed_again)"
[ "$(pdfs failed_again | wc -l)" = 7 ] || fail "failed_again: $(pdfs failed_again | wc -l) PDFs, not 7"
[ -d "$out/failed_again/PDF/d01.pdf" ] || fail "failed_again: the folder in d01.pdf's place is gone"

# Merged: page 3 cannot be written on the run nor on the retry; the other pages are joined, and
# the batch still fails, its merged file holding the seven sheets that reached the user.
merged=$out/merged_failed_again/merged.pdf
prepare='' at_pause=page_three_blocked after=('::msgbox OK')
run merged_failed_again "${generic[@]}" '::dialog 712 check 903 1' '::dialog 712 click 1' "::file $merged" \
  "${pause[@]}"
((status == 1)) || fail "merged_failed_again: status $status"$'\n'"$(transcript merged_failed_again)"
grep -qF 'the command Plot_BaseFun1_Standby failed' "$out/merged_failed_again/stderr.txt" ||
  fail "merged_failed_again: the retry is not named as failed"$'\n'"$(transcript merged_failed_again)"
grep -qzF $'[Zenkor打印] 以下图纸重试后仍未打印成功：\n\nd03' "$out/merged_failed_again/stdout.txt" ||
  fail "merged_failed_again: sheet 3 was not named"$'\n'"$(transcript merged_failed_again)"
[ "$(told merged_failed_again '合并报错')" = 0 ] ||
  fail "merged_failed_again: the merge was told as failed"$'\n'"$(transcript merged_failed_again)"
[ "$(pdfinfo "$merged" 2>/dev/null | sed -n 's/^Pages: *//p')" = 7 ] ||
  fail "merged_failed_again: the merged file has not the 7 pages plotted"
page=0
for sheet in 1 2 4 5 6 7 8; do
  page=$((page + 1))
  text=$(pdftotext -f $page -l $page "$merged" -)
  grep -q -- "JS-0$sheet" <<<"$text" || fail "merged_failed_again: page $page does not show sheet $sheet"
done
text=$(pdftotext "$merged" -)
! grep -q -- 'JS-03' <<<"$text" || fail "merged_failed_again: sheet 3 is in the merged file"
[ -z "$(find "$out/merged_failed_again/home" -path '*/pages-*' -type f)" ] ||
  fail "merged_failed_again: page files were left"
echo "retried sheets: written on the retry (status 0), failed again (status 1), merged and failed again"
