#!/usr/bin/env bash
# Temporary files a killed run left behind go when the next run writes into their folders: a run
# of the host's writers killed mid-write (quorlin_killed_writer) leaves ".save-", ".tmp-" and
# ".copy-" files beside the user's PDFs, in the settings folder and in the plotter folder; while
# another run still writes beside the PDFs, the generic batch (command 2, as generic_batch.sh runs
# it) plots the nine sheets of range_grid.dxf into the PDF folder, writes the generated device into
# the plotter folder and its settings at unload. Afterwards the killed run's files are gone; the
# running run's files, a user's files that only look alike and the earlier PDFs stay.
# Usage: stale_temporaries.sh HOST MODULE DRIVERS FIXTURES WRITER
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 writer=$5
out=$(mktemp -d)
live_pid=
trap '[ -n "$live_pid" ] && kill "$live_pid" 2>/dev/null; rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
pdfs=$out/run/PDF settings=$APPDATA/Zenkor plotters=$out/plotters
mkdir -p "$pdfs" "$settings"
cp "$fixtures/range_grid.dxf" "$out/run/grid.dxf"
echo "an earlier sheet" >"$pdfs/earlier.pdf"
for name in .save-abcdef .tmp-notes.txt .copy-Ab3dE9k2Qx; do
  echo "the user's" >"$pdfs/$name"
done

# temporaries FOLDER: the host's temporary files in the folder, sorted, on one line.
temporaries() { (cd "$1" && ls -A | grep -E '^\.(save|tmp|copy)-' | LC_ALL=C sort | tr '\n' ' '); }
users=$(temporaries "$pdfs")

# The run still writing beside the PDFs.
coproc live { "$writer" --live "$pdfs"; }
live_pid=$live_PID
read -r ready <&"${live[0]}" || fail "the running run did not start"
[ "$ready" = ready ] || fail "the running run said $ready"
running=$(temporaries "$pdfs")

# The killed run.
if "$writer" "$pdfs" "$settings" "$plotters" 2>"$out/writer.txt"; then fail "the writer was not killed"; fi
for folder in "$pdfs" "$settings" "$plotters"; do
  [ -n "$(temporaries "$folder")" ] || fail "the killed run left nothing in $folder: $(cat "$out/writer.txt")"
done
all_pdfs=$(temporaries "$pdfs")

printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 click 1' >"$out/script.txt"
"$host" --console --load "$module" --script "$out/script.txt" "$out/run/grid.dxf" >"$out/transcript.txt" 2>&1 ||
  { cat "$out/transcript.txt"; fail "the batch failed"; }
[ "$(find "$pdfs" -name 'grid*.pdf' | wc -l)" = 9 ] || { cat "$out/transcript.txt"; fail "not nine PDFs"; }
[ "$(cat "$pdfs/earlier.pdf")" = "an earlier sheet" ] || fail "the earlier PDF was changed"

# Beside the PDFs: the user's look-alikes and the running run's files stay, the killed run's go.
[ "$(temporaries "$pdfs")" = "$running" ] ||
  fail "beside the PDFs: $(temporaries "$pdfs"), expected $running (the killed run's: $all_pdfs; the user's: $users)"
for name in .save-abcdef .tmp-notes.txt .copy-Ab3dE9k2Qx; do
  [ "$(cat "$pdfs/$name")" = "the user's" ] || fail "the user's $name was changed"
done
[ -z "$(temporaries "$settings")" ] || fail "left in the settings folder: $(temporaries "$settings")"
[ -z "$(temporaries "$plotters")" ] || fail "left in the plotter folder: $(temporaries "$plotters")"
[ -s "$settings/BPlot_Cfg_ACAD.cfg" ] || fail "the settings were not written"

exec {live[1]}>&-
wait "$live_pid" || fail "the running run failed"
live_pid=
[ "$(temporaries "$pdfs")" = "$users" ] || fail "the running run left $(temporaries "$pdfs")"
echo "stale temporary files of a killed run removed beside the PDFs, in the settings and the plotter folders; a running run's and the user's files kept"
