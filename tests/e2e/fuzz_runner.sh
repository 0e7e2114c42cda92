#!/usr/bin/env bash
# The fuzz runner of CI (scripts/run-fuzzers.sh) on stand-in targets: each target runs once for the
# time given over a copy of its own seed corpus, never more at once than FUZZ_JOBS, and one target's
# crash fails the run with that target's log, while the others still run. The long targets get
# their own time and start first.
# Usage: fuzz_runner.sh RUNNER
set -euo pipefail
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

targets=$work/targets corpora=$work/corpora record=$work/record
mkdir -p "$targets" "$record/running" "$corpora/alpha" "$corpora/beta"
echo seed-alpha >"$corpora/alpha/seed"
echo seed-beta >"$corpora/beta/seed"

# A stand-in target: notes its arguments, its corpus and how many targets run beside it, then ends
# as its name says.
make_target() {
  cat >"$targets/fuzz_$1" <<TARGET
#!/usr/bin/env bash
name=$1
touch "$record/running/\$name"
echo "\$name" >>"$record/order"
ls "$record/running" | wc -l >"$record/\$name.beside"
echo "\$@" >"$record/\$name.args"
cat "\${@: -1}"/* >"$record/\$name.corpus" 2>/dev/null || true
sleep 1
rm "$record/running/\$name"
if [ "\$name" = crash ]; then
  echo "==1==ERROR: AddressSanitizer: stand-in crash in \$name" >&2
  exit 1
fi
TARGET
  chmod +x "$targets/fuzz_$1"
}
for name in alpha beta crash delta epsilon; do make_target "$name"; done

status=0
FUZZ_SECONDS=7 FUZZ_JOBS=2 "$runner" "$targets" "$corpora" >"$work/out.txt" 2>&1 || status=$?
cat "$work/out.txt"
((status == 1)) || fail "the run ended with $status, not 1, after a target crashed"
grep -q '^fuzz_crash failed:' "$work/out.txt" || fail "the failed target is not named"
grep -q 'stand-in crash in crash' "$work/out.txt" || fail "the crashed target's log is not shown"
grep -q 'no crash found' "$work/out.txt" && fail "the run claims no crash"
for name in alpha beta crash delta epsilon; do
  [ -f "$record/$name.args" ] || fail "fuzz_$name did not run"
  grep -q -- '-max_total_time=7 ' "$record/$name.args" || fail "fuzz_$name was not given its time: $(cat "$record/$name.args")"
  beside=$(cat "$record/$name.beside")
  ((beside <= 2)) || fail "fuzz_$name ran with $beside targets at once, more than FUZZ_JOBS=2"
done
[ "$(cat "$record/alpha.corpus")" = seed-alpha ] || fail "fuzz_alpha did not get its seed corpus"
[ "$(cat "$record/beta.corpus")" = seed-beta ] || fail "fuzz_beta did not get its seed corpus"
[ -s "$record/delta.corpus" ] && fail "fuzz_delta, without a corpus, got another target's seeds"

# Without a crash the run succeeds and says so.
rm "$targets/fuzz_crash"
FUZZ_SECONDS=1 FUZZ_JOBS=3 "$runner" "$targets" "$corpora" >"$work/out.txt" 2>&1 ||
  { cat "$work/out.txt"; fail "a run without a crash failed"; }
grep -q 'fuzz targets: no crash found' "$work/out.txt" || fail "a run without a crash does not say so"

# Long targets: their own time, and they start before the others.
rm -f "$record/order"
FUZZ_SECONDS=1 FUZZ_LONG_SECONDS=2 FUZZ_LONG_TARGETS="epsilon delta" FUZZ_JOBS=1 "$runner" "$targets" "$corpora" \
  >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "a run with long targets failed"; }
for name in epsilon delta; do
  grep -q -- '-max_total_time=2 ' "$record/$name.args" || fail "fuzz_$name was not given the long time: $(cat "$record/$name.args")"
done
for name in alpha beta; do
  grep -q -- '-max_total_time=1 ' "$record/$name.args" || fail "fuzz_$name was not given the short time: $(cat "$record/$name.args")"
done
[ "$(head -n 2 "$record/order" | paste -sd ' ')" = "epsilon delta" ] ||
  fail "the long targets did not start first: $(paste -sd ' ' "$record/order")"
[ "$(wc -l <"$record/order")" = 4 ] || fail "the targets did not each run once: $(paste -sd ' ' "$record/order")"
echo "the fuzz runner runs every target within its bound and fails on a crash"
