#!/usr/bin/env bash
# console.sh MODE SCRIPT CODE LINES ERROR HOST ARGS...
# Runs `HOST ARGS` in a fresh folder (also its home and profile folders) with SCRIPT given by
# --script (MODE script) or on standard input (MODE stdin). SCRIPT and LINES take printf %b escapes,
# or "@FILE" for a file's content ("-" for LINES: none). Checks the exit code CODE (not a crash), that the lines of LINES
# appear in standard output whole and in that order, and that standard error holds ERROR ("-": no
# "quorlin-host:" message at all).
set -uo pipefail
mode=$1 script=$2 code=$3 lines=$4 error=$5 host=$6
shift 6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text() { if [[ $1 == @* ]]; then cat "${1#@}"; else printf '%b\n' "$1"; fi; }
text "$script" >"$work/script.txt"
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
if [[ $mode == stdin ]]; then
  "$host" "$@" <script.txt >out.txt 2>err.txt
else
  "$host" "$@" --script script.txt </dev/null >out.txt 2>err.txt
fi
status=$?
show() { echo "--- standard output:"; cat out.txt; echo; echo "--- standard error:"; cat err.txt; }
if ((status != code)); then
  echo "exit code $status, expected $code"
  ((status >= 128)) && echo "(killed by signal $((status - 128)))"
  show
  exit 1
fi
want=()
[[ $lines == - ]] || mapfile -t want < <(text "$lines" | grep -v '^$')
found=0
while IFS= read -r line; do
  ((found < ${#want[@]})) && [[ $line == "${want[found]}" ]] && ((found++))
done <out.txt
if ((found < ${#want[@]})); then
  echo "standard output lacks, in order: ${want[found]}"
  show
  exit 1
fi
if [[ $error == - ]]; then
  grep -q "quorlin-host:" err.txt && { echo "unexpected message"; show; exit 1; }
elif ! grep -Fq -- "$error" err.txt; then
  echo "standard error does not hold: $error"
  show
  exit 1
fi
cat out.txt err.txt
