#!/usr/bin/env bash
# Loads drawings of many symbol-table records and a big drawing with the host and with ezdxf, and
# prints the best wall time of each: blocks.dxf (20,000 anonymous blocks, one reference each) and
# layers.dxf (10,000 layers, one line each) from make_tables.py, and big.dxf (200,000 entities)
# from make_big.py. The host reads each file into a database and describes it
# (quorlin-host --info); ezdxf reads it (ezdxf.readfile). The drawings go to build/bench/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
bench=$build/bench
host=$build/host/app/quorlin-host
runs=${BENCH_RUNS:-3}

[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target quorlin-host >/dev/null
mkdir -p "$bench"
[ -f "$bench/blocks.dxf" ] && [ -f "$bench/layers.dxf" ] || /usr/bin/python3 "$root/tests/bench/make_tables.py" "$bench"
[ -f "$bench/big.dxf" ] || /usr/bin/python3 "$root/tests/bench/make_big.py" "$bench/big.dxf"

# best COMMAND...: the best wall time (s) of $runs runs.
best() {
  local best="" seconds log
  log=$(mktemp)
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f %e -o "$log" "$@" >/dev/null
    seconds=$(tail -1 "$log")
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
  done
  rm -f "$log"
  echo "$best"
}

printf '%-12s %8s %10s %10s %8s\n' drawing MB host_s ezdxf_s ratio
for name in blocks layers big; do
  file=$bench/$name.dxf
  host_s=$(best "$host" --info "$file")
  ezdxf_s=$(best /usr/bin/python3 -c 'import sys, ezdxf; ezdxf.readfile(sys.argv[1])' "$file")
  printf '%-12s %8s %10s %10s %8.1f\n' "$name" "$(du -m "$file" | cut -f1)" "$host_s" "$ezdxf_s" \
    "$(awk -v h="$host_s" -v e="$ezdxf_s" 'BEGIN { print e / h }')"
done
