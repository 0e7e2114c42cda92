#!/usr/bin/env bash
# window_host.sh with a host that draws its offscreen pictures but ends at once when started with a
# window (as one that cannot open its display or crashes while starting): the script fails within
# seconds and says that the host ended, instead of waiting for a window that never comes.
# Usage: virtual_display.sh window_host_ends.sh HOST MODULE DIALOGS EXAMPLES
set -uo pipefail
host=$1 module=$2 dialogs=$3 examples=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The stand-in lies beside the host's data, as the host does.
ln -s "$(dirname "$host")/data" "$work/data"
cat >"$work/quorlin-host" <<STANDIN
#!/usr/bin/env bash
for argument in "\$@"; do
  [ "\$argument" = --console ] && exec "$host" "\$@"
done
echo "cannot start the windowed host" >&2
exit 3
STANDIN
chmod +x "$work/quorlin-host"

start=$SECONDS
QUORLIN_WINDOW_DEADLINE=600 bash "$here/window_host.sh" "$work/quorlin-host" "$module" "$dialogs" "$examples" none \
  >"$work/out.txt" 2>"$work/err.txt"
status=$?
took=$((SECONDS - start))
[ "$status" != 0 ] || fail "window_host.sh passed with a host that shows no window"
grep -q "FAIL: the host ended while the test waited for the main window to show" "$work/err.txt" ||
  { cat "$work/err.txt"; fail "window_host.sh did not say that the host ended"; }
grep -q "cannot start the windowed host" "$work/err.txt" ||
  { cat "$work/err.txt"; fail "window_host.sh did not show what the host printed"; }
((took < 60)) || fail "window_host.sh took $took s to see that the host ended"
echo "window_host.sh told within $took s that the host ended before its window showed"
