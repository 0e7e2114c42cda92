#!/usr/bin/env bash
# help_pdf.sh BPHelp.pdf
# The user guide built with the plug-in: a sound PDF whose fonts are all embedded, Chinese among
# them, holding the guide's texts and a marked place for each dialog picture not made yet.
set -uo pipefail
pdf=$1
fail() { echo "$1"; exit 1; }
[[ -s $pdf ]] || fail "no guide at $pdf"
qpdf --check "$pdf" >/dev/null || fail "qpdf finds the guide damaged"
fonts=$(pdffonts "$pdf" | tail -n +3)
[[ -n $fonts ]] || fail "the guide has no fonts"
echo "$fonts" | grep -q 'NotoSansCJK' || fail "no Chinese font in the guide: $fonts"
echo "$fonts" | awk '$(NF-4) != "yes" { bad = 1 } END { exit bad }' || fail "a font is not embedded: $fonts"
# Text extraction gives some ideographs as their radical forms; NFKC folds them back (and makes
# full-width punctuation plain). Line breaks are dropped, as Chinese wraps without a blank.
text=$(pdftotext -raw "$pdf" - | tr -d '\n' |
  /usr/bin/python3 -c 'import sys, unicodedata; print(unicodedata.normalize("NFKC", sys.stdin.read()))')
for want in "Z-批打印 使用说明" "批打到文件(通用型)" "ZK_RudavUriz_22" "输入命令zenkor" "批打印至纸张" \
  "(图:“批打印至文件”对话框(通用型) —— 待补充)"; do
  [[ $text == *"$want"* ]] || fail "the guide lacks: $want"
done
