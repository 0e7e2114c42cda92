#!/usr/bin/env bash
# Runs a link command and keeps it in a file first: the folder it runs in, then each argument, all
# ended by a NUL byte. The layer test links a layer again from it, with a planted object added.
# Usage: record_link.sh <record file> <linker> <argument>...
set -euo pipefail
record=$1
shift
printf '%s\0' "$PWD" "$@" >"$record.tmp"
mv -f "$record.tmp" "$record"
exec "$@"
