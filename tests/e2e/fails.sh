#!/usr/bin/env bash
# fails.sh CODE TEXT HOST ARGS...: HOST ARGS exits with CODE (not a crash) and its message on stderr
# holds TEXT. It runs in a scratch folder that is also its home and profile folder.
set -uo pipefail
code=$1 text=$2 host=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
err=$work/err.txt
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
"$host" "$@" >/dev/null 2>"$err"
status=$?
if ((status != code)); then
  echo "exit code $status, expected $code"
  ((status >= 128)) && echo "(killed by signal $((status - 128)))"
  cat "$err"
  exit 1
fi
grep -Fqi -- "$text" "$err" || { echo "the message does not name '$text':"; cat "$err"; exit 1; }
cat "$err"
