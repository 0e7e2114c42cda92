#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (Xvfb, 1280x1024, 24 bits) and ends the server
# after it. The server picks a free display number itself (-displayfd), so tests started together
# never race for one, as `xvfb-run -a` can; clients authenticate with a cookie of this run only.
# The server does not reset when its last client leaves: a client connecting then (a window manager
# started while a probe of it disconnects) would be refused.
#
# Usage: virtual_display.sh COMMAND [ARGUMENT...]
set -euo pipefail
[ $# -gt 0 ] || {
  echo "usage: $0 COMMAND [ARGUMENT...]" >&2
  exit 2
}
run=$(mktemp -d "${TMPDIR:-/tmp}/virtual-display-XXXXXX")
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  [ -z "$server" ] || wait "$server" 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XAUTHORITY=$run/Xauthority
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$XAUTHORITY"
: >"$run/server-auth"
# The server takes every cookie of its file, whatever display the entry names.
xauth -q -f "$run/server-auth" add :0 . "$cookie"
mkfifo "$run/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$run/server-auth" \
  3>"$run/display" >"$run/server.log" 2>&1 &
server=$!
read -r number <"$run/display" || true
if [ -z "${number:-}" ]; then
  echo "virtual_display.sh: Xvfb did not start:" >&2
  cat "$run/server.log" >&2
  exit 1
fi
xauth -q add ":$number" . "$cookie"
export DISPLAY=:$number
"$@"
