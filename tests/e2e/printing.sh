#!/usr/bin/env bash
# printing.sh HOST FIXTURES
# The test print server (cups_queue.sh): a page plotted by "-plot" on a printer of the server
# reaches its queue as one job, on the paper asked, as a PDF of that page size; a second queue of
# the same server receives nothing.
set -uo pipefail
host=$1 fixtures=$2
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/cups_queue.sh"
trap 'cups_queue_stop; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
cups_queue_start "$work/cups" Quorlin_A Quorlin_B || exit 1

cat >script.txt <<'SCRIPT'
-plot
Y

Quorlin_A
297 x 420 mm
M
L
N
W
0,0
400,280
F
C
N
.
N
A
N
N
Y
SCRIPT
"$host" --console --script script.txt "$fixtures/frames.dxf" >out.txt 2>err.txt
status=$?
fail() { echo "$1"; echo "--- standard output:"; cat out.txt; echo "--- standard error:"; cat err.txt; exit 1; }
((status == 0)) || fail "exit code $status"
mapfile -t jobs < <(cups_queue_jobs Quorlin_A)
((${#jobs[@]} == 1)) || fail "queue A holds ${#jobs[@]} jobs, expected 1"
IFS=$'\t' read -r title media copies pdf <<<"${jobs[0]}"
[[ $media == iso_a3_297x420mm ]] || fail "the job's paper is \"$media\""
[[ $copies == 1 ]] || fail "the job asks for $copies copies"
size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
read -r w h <<<"$size"
# A3 is 841.89 x 1190.55 points, on either side.
/usr/bin/python3 - "$w" "$h" <<'PY' || fail "the printed page is $size points, not A3"
import sys
w, h = sorted(float(v) for v in sys.argv[1:])
sys.exit(0 if abs(w - 841.89) < 1 and abs(h - 1190.55) < 1 else 1)
PY
(($(cups_queue_jobs Quorlin_B | wc -l) == 0)) || fail "queue B received a job"
echo "one A3 job reached the queue"
