#!/usr/bin/env bash
# Runs an end-to-end script on the programs built with the undefined-behaviour sanitizer
# (scripts/ubsan.sh). The first report stops the program that made it (halt_on_error), and every
# report, of any program the script started and whoever ran it, is kept in a log folder of the run:
# a report fails the test even where the script expected its program to fail.
# Usage: ubsan_run.sh SCRIPT ARGUMENTS...
set -uo pipefail
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# Programs run by the script as an unprivileged user write their reports here too.
chmod 1777 "$logs"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/report"
bash "$@"
status=$?
if compgen -G "$logs/report*" >/dev/null; then
  cat "$logs"/report* >&2
  echo "FAIL: undefined behaviour reported while $(basename "$1") ran" >&2
  exit 1
fi
exit "$status"
