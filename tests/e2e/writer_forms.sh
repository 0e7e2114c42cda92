#!/usr/bin/env bash
# writer_forms.sh HOST FIXTURES E2E: drawings in forms other writers use
# (tests/fixtures/make_writer_forms_fixtures.py: MTEXT and attributes with an embedded object, the
# common groups after the subclass markers, out-of-range values, a dimension kept as read) are saved
# through the host twice; ezdxf checks that each save gives the values it reads from the drawing
# (writer_forms.py).
set -uo pipefail
host=$(realpath "$1") fixtures=$(cd "$2" && pwd) e2e=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home APPDATA=$work/home/AppData/Roaming LOCALAPPDATA=$work/home/AppData/Local

failed=0
for name in embedded_object_mtext groups_after_marker out_of_range_values embedded_object_attributes \
  kept_dimension; do
  original=$fixtures/$name.dxf first=$work/first_$name.dxf second=$work/second_$name.dxf
  if ! "$host" --save "$original" "$first" || ! "$host" --save "$first" "$second"; then
    echo "$name: a save failed"
    failed=1
    continue
  fi
  if ! report=$(/usr/bin/python3 "$e2e/writer_forms.py" "$original" "$first" "$second" 2>&1); then
    echo "$name:"
    echo "$report"
    failed=1
  fi
done
((failed == 0)) && echo "ok: saved twice, every value as ezdxf reads it from the drawing"
exit "$failed"
