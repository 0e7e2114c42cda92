#!/usr/bin/env bash
# The plug-in's own files damaged as a full disk or another program leaves them: a title-block
# library cut inside its first record and a profile file of random bytes. A user runs the generic
# batch (range_grid.dxf, Enter traverses, dialog 712 cancelled) and the host exits, which unloads
# the plug-in and writes both files back. The user is told once about each, and each is kept
# beside before it is written over, so the cut record and the profile are not lost.
# Usage: damaged_files.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$out/transcript.txt" >&2 || true; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
data=$APPDATA/Zenkor
mkdir -p "$data"
head -c 120 "$fixtures/tk/golden.tk" >"$data/BPlot_TK.tk"
head -c 2000 /dev/urandom | tr '0-9\r\n\t ' 'abcdefghijklm' >"$data/Zenkor.Ini"
cp "$data/BPlot_TK.tk" "$out/library.before"
cp "$data/Zenkor.Ini" "$out/profile.before"

cp "$fixtures/range_grid.dxf" "$out/grid.dxf"
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 2' >"$out/script.txt"
"$host" --console --load "$module" --script "$out/script.txt" "$out/grid.dxf" >"$out/transcript.txt" 2>&1 ||
  fail "the run failed"

for told in "图框信息配置文件 < $data/BPlot_TK.tk > 已损坏" "配置文件 < $data/Zenkor.Ini > 已损坏"; do
  count=$(grep -cF -- "$told" "$out/transcript.txt" || true)
  [ "$count" = 1 ] || fail "told $count times: $told"
done
cmp -s "$data/BPlot_TK_损坏备份.tk" "$out/library.before" || fail "the cut library was not kept beside"
cmp -s "$data/Zenkor_损坏备份.Ini" "$out/profile.before" || fail "the damaged profile file was not kept beside"
! cmp -s "$data/BPlot_TK.tk" "$out/library.before" || fail "the library was not written back at unload"
echo "damaged files: told once each and kept beside before the unload wrote them back"
