#!/usr/bin/env bash
# A generic batch to files that plots none of its sheets because the plug-in cannot write the
# generated plotter configuration (the plotter folder is read-only; as root the host runs as
# "nobody", for whom it is): the sheets are tried once more, then named, and the console host ends
# with exit status 1, naming the batch's retry as the failed command. No PDF is written.
# Usage: unplotted_batch.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'chmod -R u+w "$out"; rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$out/transcript.txt" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
export XDG_RUNTIME_DIR=$out/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$out/runtime"
cp "$fixtures/range_grid.dxf" "$out/grid.dxf"
# Each write of the generated configuration is refused and told: when the sheets are found, when
# the batch starts and when its retry starts; then the sheets are named.
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::msgbox OK' '::move 0,0' '::dialog 712 click 1' \
  '::msgbox OK' '::msgbox OK' '::msgbox OK' >"$out/script.txt"

run=("$host")
if ((EUID == 0)); then
  chmod -R a+rwX "$out" && chown -R 65534:65534 "$out"
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups "$host")
fi
chmod 555 "$out/plotters"
"${run[@]}" --console --load "$module" --script "$out/script.txt" "$out/grid.dxf" >"$out/transcript.txt" 2>&1
status=$?
((status == 1)) || fail "the batch that plotted nothing ended with status $status"
grep -q '以下图纸重试后仍未打印成功' "$out/transcript.txt" || fail "the sheets were not named"
grep -q 'the command Plot_BaseFun1_Standby failed' "$out/transcript.txt" || fail "the failed command was not named"
[ -z "$(find "$out" -name '*.pdf')" ] || fail "a PDF was written: $(find "$out" -name '*.pdf')"
echo "a batch that plotted no sheet for want of its plotter configuration ends with status 1"
