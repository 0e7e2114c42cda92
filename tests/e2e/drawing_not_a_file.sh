#!/usr/bin/env bash
# A drawing named on the console host's command line that is no file (a folder, a named pipe, a
# device, a socket) is refused at once with the reader's own reason, the one --info gives, and the
# run ends with status 1; only a drawing that is not there at all is "no such file".
# Usage: drawing_not_a_file.sh HOST
set -uo pipefail
host=$1
work=$(mktemp -d)
socket_pid=
trap '[ -n "$socket_pid" ] && kill "$socket_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"

mkdir "$work/folder.dxf"
mkfifo "$work/pipe.dxf"
/usr/bin/python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); print("ready", flush=True); time.sleep(600)' \
  "$work/socket.dxf" >"$work/socket.txt" &
socket_pid=$!
for _ in $(seq 100); do [ -S "$work/socket.dxf" ] && break; sleep 0.05; done
[ -S "$work/socket.dxf" ] || fail "no socket was made"

for drawing in "$work/folder.dxf" "$work/pipe.dxf" /dev/null "$work/socket.dxf"; do
  timeout 20 "$host" --info "$drawing" >/dev/null 2>"$work/info.txt"
  info=$?
  ((info == 1)) || fail "--info $drawing ended with $info"
  timeout 20 "$host" --console "$drawing" </dev/null >/dev/null 2>"$work/console.txt"
  console=$?
  ((console == 1)) || fail "--console $drawing ended with $console: $(cat "$work/console.txt")"
  reason=$(cat "$work/info.txt")
  [ -n "$reason" ] || fail "--info $drawing gave no reason"
  [ "$(cat "$work/console.txt")" = "$reason" ] ||
    fail "--console $drawing says '$(cat "$work/console.txt")' where --info says '$reason'"
  ! grep -q 'no such file' "$work/console.txt" || fail "$drawing was called missing"
done
timeout 20 "$host" --console "$work/missing.dxf" </dev/null >/dev/null 2>"$work/console.txt"
grep -qF "cannot open drawing $work/missing.dxf: no such file" "$work/console.txt" ||
  fail "a missing drawing: $(cat "$work/console.txt")"
echo "a folder, a pipe, a device and a socket named as the drawing refused with the reader's reason; a missing one is no such file"
