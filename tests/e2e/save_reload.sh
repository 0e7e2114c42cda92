#!/usr/bin/env bash
# save_reload.sh HOST DRAWING: the host saves DRAWING; ezdxf audits the result without finding an error;
# reloaded, it describes the same as the original.
set -uo pipefail
host=$1 drawing=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
saved=$work/saved.dxf

"$host" --save "$drawing" "$saved" || { echo "--save failed with exit code $?"; exit 1; }

# ezdxf's audit exits with 0 whatever it finds; its verdict is in its output.
audit=$(cd "$work" && /usr/bin/python3 -m ezdxf audit saved.dxf 2>&1)
status=$?
if ((status != 0)) || ! grep -q "^No errors found.$" <<<"$audit"; then
  echo "ezdxf audit of the saved drawing (exit code $status):"
  echo "$audit"
  exit 1
fi

# The file name and the version written differ by design; everything else must be equal.
describe() { "$host" --info "$1" | grep -v -e '^drawing ' -e '^version '; }
describe "$drawing" >"$work/original.txt" || { echo "--info on the original failed"; exit 1; }
describe "$saved" >"$work/reloaded.txt" || { echo "--info on the saved drawing failed"; exit 1; }
diff -u "$work/original.txt" "$work/reloaded.txt"
