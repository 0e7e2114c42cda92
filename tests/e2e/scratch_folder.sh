# Sourced first by the end-to-end scripts that drive the host by hand: their scratch folder `work`,
# removed on exit with the processes listed in `pids`; and `fail`, which says why, shows the host's
# output and its command line when the script kept them in `work`, saves what the screen showed
# where QUORLIN_FAILURE_SHOT names (with a display), and exits.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/host.log" ] && { echo "--- host output:" >&2; cat "$work/host.log" >&2; }
  [ -f "$work/command-line.txt" ] && { echo "--- command line:" >&2; cat "$work/command-line.txt" >&2; }
  [ -n "${QUORLIN_FAILURE_SHOT:-}" ] && [ -n "${DISPLAY:-}" ] && import -window root "$QUORLIN_FAILURE_SHOT" 2>/dev/null
  exit 1
}
