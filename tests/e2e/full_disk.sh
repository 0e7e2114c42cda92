#!/usr/bin/env bash
# A full disk as a user meets it: the output folder is a 2 MB tmpfs (mounted in a mount namespace
# of the test's own: as root, or through a user namespace; where neither is allowed the test is
# skipped with status 77). The console host plots the first sheet of the sample drawing through
# "-plot" with the generated PDF device (layers as optional content) into it, and the fallback
# merge program Kolder.exe merges two pages into it. Then the rest of the disk is filled: a second
# "-plot" fails with a line saying the disk is full and the command fails (exit status 1), a second
# merge exits 1; the PDF and the merged PDF of the first runs are left byte for byte, and no
# temporary file stays behind.
# Usage: full_disk.sh HOST KOLDER GOLDEN DRIVERS DRAWING
set -euo pipefail
host=$1 kolder=$2 golden=$3 drivers=$4 drawing=$5
if [ -z "${QUORLIN_PRIVATE_MOUNTS:-}" ]; then
  for flags in -m -rm; do
    if unshare "$flags" true 2>/dev/null; then
      exec env QUORLIN_PRIVATE_MOUNTS=1 unshare "$flags" bash "$0" "$@"
    fi
  done
  echo "no mount namespace can be made here: skipped"
  exit 77
fi
out=$(mktemp -d)
disk=$out/disk
mkdir "$disk"
trap 'umount "$disk" 2>/dev/null; rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mount -t tmpfs -o size=2m tmpfs "$disk" || { echo "no tmpfs can be mounted here: skipped"; exit 77; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
for ext in pc3 pmp; do
  sed -e "s|\"/desc/|\"$out/plotters/|" -e "s|\"/drv/|\"$drivers/|" "$golden/Z_PDF.$ext" >"$out/plotters/Z_PDF.$ext"
done
cp "$drawing" "$out/sheet.dxf"

plot() {
  printf '%s\n' -plot y Model Z_PDF.pc3 ZK_A3 M L N W 0,0 420,297 F C N . Y A "$disk/sheet.pdf" N Y >"$out/plot.txt"
  "$host" --console --script "$out/plot.txt" "$out/sheet.dxf" >"$out/plot_out.txt" 2>&1
}
merge() {
  local count=$1
  mkdir -p "$APPDATA/Zenkor"
  {
    printf '\xEF\xBB\xBF%s\r\n%s\r\n' "$disk/merged.pdf" "$count"
    for ((k = 1; k <= count; k++)); do printf '%s\r\n%s\r\n' "$out/page.pdf" "第 $k 页"; done
  } >"$APPDATA/Zenkor/plot2.tm"
  "$kolder" 2>"$out/merge_err.txt"
}

plot || { cat "$out/plot_out.txt"; fail "the first plot failed"; }
grep -aq '/Type /OCG' "$disk/sheet.pdf" || fail "the PDF has no layers"
cp "$disk/sheet.pdf" "$out/page.pdf"
cp "$disk/sheet.pdf" "$out/sheet.first.pdf"
merge 2 || { cat "$out/merge_err.txt"; fail "the first merge failed"; }
cp "$disk/merged.pdf" "$out/merged.first.pdf"

# The rest of the disk taken by another file.
dd if=/dev/zero of="$disk/filler" bs=64k 2>/dev/null || true

if plot; then
  cat "$out/plot_out.txt"
  fail "the plot on a full disk was announced as done"
fi
grep -q "磁盘已满，不能写入“$disk/sheet.pdf”" "$out/plot_out.txt" || { cat "$out/plot_out.txt"; fail "no line says the disk is full"; }
grep -q 'the command -PLOT failed' "$out/plot_out.txt" || { cat "$out/plot_out.txt"; fail "-plot did not fail"; }
cmp -s "$disk/sheet.pdf" "$out/sheet.first.pdf" || fail "the PDF of the first plot was changed"
qpdf --check "$disk/sheet.pdf" >/dev/null || fail "the PDF of the first plot is damaged"

if merge 40; then fail "the merge on a full disk was announced as done"; fi
grep -q '磁盘已满' "$out/merge_err.txt" || { cat "$out/merge_err.txt"; fail "the merge does not say the disk is full"; }
cmp -s "$disk/merged.pdf" "$out/merged.first.pdf" || fail "the merged PDF of the first merge was changed"
[ -z "$(find "$disk" -name '.save-*')" ] || fail "temporary files were left: $(ls -a "$disk")"
echo "a full disk fails -plot and the merge with a message and leaves the earlier PDFs as they were"
