#!/usr/bin/env bash
# The outer frame ("ZK_RudavUriz_17") around one reference that draws a million or ten million lines
# (tests/fixtures/make_fan_out_fixtures.py: each block holds ten references to the next one down).
# A window selection takes a reference whose reach lies inside it at its first line, and tests every
# line of one it may leave as it is drawn, keeping none, so the host stays small; a crossing stops
# at the first line inside; the extents come from each block definition measured once; and Esc
# pressed while a window the reference leaves at its far end is tested stops the selection, and
# with it the command.
# Each case runs in a host of its own under a time limit; the frames are read back by ezdxf and
# the host's peak memory by the resource use of the child.
# Usage: fan_out_blocks.sh HOST MODULE FIXTURES
set -uo pipefail
host=$1 module=$2 fixtures=$3
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$e2e/scratch_home.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each case: name, fixture, the lines after the command (";" between them), the frames expected
# ("-" for none), the most memory the host may take in MB.
cases=(
  window_million fan_out_6.dxf "W 90,90 200,110;;" "54.500 x 3.000 @ 127.250,101.500" 150
  crossing_ten_million fan_out_7.dxf "C 99,99 101,101;;" "63.500 x 3.500 @ 131.750,101.750" 150
  esc_stops_the_window fan_out_7.dxf "W 90,90 160,110;::key Esc" - 150
)

n=0
while ((${#cases[@]})); do
  name=${cases[0]} fixture=${cases[1]} lines=${cases[2]} expected=${cases[3]} limit=${cases[4]}
  cases=("${cases[@]:5}")
  n=$((n + 1))
  cp "$fixtures/$fixture" "$work/$name.dxf"
  { echo ZK_RudavUriz_17; tr ';' '\n' <<<"$lines"; printf '%s\n' SAVEAS "$work/$name-out.dxf"; } >"$work/$name.txt"
  peak=$(/usr/bin/python3 - "$work/$name.log" timeout 60 "$host" --console --load "$module" --script "$work/$name.txt" \
    "$work/$name.dxf" <<'PEAK'
import resource, subprocess, sys
with open(sys.argv[1], "w") as log:
    status = subprocess.run(sys.argv[2:], stdout=log, stderr=subprocess.STDOUT).returncode
print(status, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)
PEAK
)
  read -r status megabytes <<<"$peak"
  [ "$status" = 0 ] || { cat "$work/$name.log"; fail "$name: the host failed (status $status)"; }
  ((megabytes <= limit)) || fail "$name: the host took $megabytes MB, more than $limit MB"
  got=$(/usr/bin/python3 "$e2e/outer_frames.py" "$work/$name-out.dxf" 0 | paste -sd ';')
  [ "${got:--}" = "$expected" ] || { cat "$work/$name.log"; fail "$name: frames \"$got\" instead of \"$expected\""; }
done
echo "ok: $n cases"
