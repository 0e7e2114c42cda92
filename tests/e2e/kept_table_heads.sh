#!/usr/bin/env bash
# kept_table_heads.sh HOST DRAWING: the console host opens a drawing whose table heads carry an
# extension dictionary (the layer table's holding its layer states and filters), reactors and
# extended data, whose CLASSES section names classes of other programs and whose objects include one
# without subclass markers; a line is drawn and QSAVE writes the drawing. ezdxf, as another program,
# then finds each of them in the file written (kept_table_heads.py).
set -uo pipefail
host=$(realpath "$1") drawing=$(realpath "$2") e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$e2e/scratch_home.sh"
fail() { echo "$1"; exit 1; }

cp "$drawing" copy.dxf
printf '%s\n' LINE 0,0 100,50 "" QSAVE >script.txt
"$host" --console --script script.txt copy.dxf >out.txt 2>err.txt || { cat out.txt err.txt; fail "QSAVE failed"; }
cmp -s "$drawing" copy.dxf && fail "QSAVE did not write the drawing"
/usr/bin/python3 "$e2e/kept_table_heads.py" copy.dxf || fail "the drawing written lost records"
echo "ok"
