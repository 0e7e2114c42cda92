#!/usr/bin/env bash
# elapsed.sh HOST ARGS...: a script with an ::elapsed line before and after a command prints two
# lines "::elapsed SECONDS" (three decimals), the second no less than the first, and ends well.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
printf '%s\n' '::elapsed' 'SampleHello 1,1' '::elapsed' >script.txt
"$@" --script script.txt </dev/null >out.txt 2>err.txt || { echo "the host failed"; cat out.txt err.txt; exit 1; }
mapfile -t seconds < <(sed -n 's/^::elapsed \([0-9]*\.[0-9][0-9][0-9]\)$/\1/p' out.txt)
if ((${#seconds[@]} != 2)) || ! grep -qx 'hello at 1.0,1.0' out.txt; then
  echo "expected two ::elapsed lines around the command's output"
  cat out.txt err.txt
  exit 1
fi
awk -v a="${seconds[0]}" -v b="${seconds[1]}" 'BEGIN { exit !(a >= 0 && b >= a) }' ||
  { echo "the seconds go back: ${seconds[*]}"; exit 1; }
