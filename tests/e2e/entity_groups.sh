#!/usr/bin/env bash
# entity_groups.sh HOST DRAWING E2E: a drawing whose entities set every attribute ezdxf knows for their
# type (tests/fixtures/make_entity_groups_fixtures.py) is saved through the host twice; ezdxf checks
# that the save gives back every attribute and list of every entity (entity_groups.py).
set -uo pipefail
host=$(realpath "$1") drawing=$(realpath "$2") e2e=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$e2e/scratch_home.sh"

first=$work/first.dxf second=$work/second.dxf
"$host" --save "$drawing" "$first" || { echo "the first save failed"; exit 1; }
"$host" --save "$first" "$second" || { echo "the second save failed"; exit 1; }
/usr/bin/python3 "$e2e/entity_groups.py" "$drawing" "$first" "$second" || exit 1
echo "ok: saved twice, every attribute and list as ezdxf reads it from the drawing"
