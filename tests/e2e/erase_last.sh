#!/usr/bin/env bash
# ERASE L in model space on examples/sample.dxf as a user types it, the save read back by ezdxf: it
# erases the model's last entity (its multiline text) and nothing else, though the layout's
# viewports were read after it.
# Usage: erase_last.sh HOST EXAMPLES
set -euo pipefail
host=$1 examples=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$out/drv"

cp "$examples/sample.dxf" "$out/sample.dxf"
printf '%s\n' ERASE L '' SAVEAS "$out/erased.dxf" >"$out/script.txt"
"$host" --console --script "$out/script.txt" "$out/sample.dxf" >"$out/transcript.txt" 2>&1 ||
  { cat "$out/transcript.txt"; fail "the host failed"; }

# What the save lost against the sample: the handles gone from model space and from the layouts.
/usr/bin/python3 - "$examples/sample.dxf" "$out/erased.dxf" <<'PY' || fail "ERASE L erased another entity"
import sys
import ezdxf

def handles(path):
    doc = ezdxf.readfile(path)
    model = [e.dxf.handle for e in doc.modelspace()]
    paper = [e.dxf.handle for layout in doc.layouts if layout.name != "Model" for e in layout]
    return model, paper

model, paper = handles(sys.argv[1])
got = handles(sys.argv[2])
if got != (model[:-1], paper):
    gone = [h for h in model + paper if h not in got[0] + got[1]]
    sys.exit(f"erased {gone}, not {model[-1:]}")
PY
echo "ERASE L in model space erased the model's last entity, not the layout's viewport"
