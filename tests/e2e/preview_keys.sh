#!/usr/bin/env bash
# Stepping a batch dialog's plot preview with the keys: on three_frames.dxf the console host with the
# plug-in runs "ZK_RudavUriz_2", Enter traverses, the popup takes "当前模型", and in dialog 712 the
# user clicks the preview cell of the first sheet. While the preview asks, Page Down and Down step
# to the second and third sheets, Right at the last sheet and the letter A do nothing, Up steps back
# to the second sheet, and C closes the preview. Each step closes the preview shown with one
# Ctrl-C and the dialog previews the new sheet, so the host's preview asks four times: the first
# sheet offers "next" only, the second both, the third "back" only, the second again both.
# Usage: preview_keys.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
export TMPDIR=$out
cp "$fixtures/three_frames.dxf" "$out/frames.dxf"

printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 click 1164 0 1' \
  '::key PgDn' '::key Down' '::key Right' '::key A' '::key Up' C '::dialog 712 click 2' >"$out/script.txt"
"$host" --console --load "$module" --script "$out/script.txt" "$out/frames.dxf" >"$out/transcript.txt" 2>&1 ||
  { cat "$out/transcript.txt"; fail "the run failed"; }

offers=$(grep -o '预览 [^[]*\[[^]]*\]' "$out/transcript.txt" | sed 's/.*\[\(.*\)\]/\1/' | tr '\n' ' ')
expected="关闭(C)/打印(P)/下一张(N) 关闭(C)/打印(P)/下一张(N)/上一张(B) 关闭(C)/打印(P)/上一张(B) 关闭(C)/打印(P)/下一张(N)/上一张(B) "
[ "$offers" = "$expected" ] || { cat "$out/transcript.txt"; fail "the previews offered: $offers"; }
[ ! -e "$out/PDF" ] || fail "the preview plotted: $(ls "$out/PDF")"
echo "preview keys: Page Down and Down stepped to the next sheets, Up back, Right at the end and A did nothing"
