#!/usr/bin/env bash
# info.sh HOST DRAWING EXPECTED: `HOST --info DRAWING` succeeds and prints every line of EXPECTED.
set -uo pipefail
host=$1 drawing=$2 expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
out=$("$host" --info "$drawing") || { echo "--info failed with exit code $?"; exit 1; }
missing=0
while IFS= read -r line; do
  [ -z "$line" ] && continue
  grep -Fxq -- "$line" <<<"$out" || { echo "missing line: $line"; missing=1; }
done <"$expected"
if ((missing)); then
  echo "--- output of --info:"
  echo "$out"
fi
exit $missing
