#!/usr/bin/env bash
# A merge behind a merge list lock that another process holds and never lets go: the console host
# (its program folder without the PDF add-in, so the pages go to the fallback program Kolder.exe)
# waits for the lock file plot2.tm.lock, and the script's queued "::key Esc" stops the wait. Each
# case ends within the time limit with "已按 Esc 键停止等待，本次PDF合并未能进行。", the merge told
# as failed, exit status 1 naming the batch's command, no merged file and no list file; the holder
# keeps its lock meanwhile.
#   case              batch                 the key is taken
#   after_the_boxes   command 2, merged     at the wait, after the answers of the add-in's boxes
#   while_plotting    command 2, merged     at the wait; an Esc pressed first while the sheets
#                                           plot is the plot's: the batch asks "是否中断打印 ？",
#                                           answered no, and the stopped sheet is plotted again
#                                           by Plot_BaseFun1_Standby, which ends the run
#   multi             the multi-drawing     at the wait
#                     batch, one PDF per drawing
# Usage: merge_lock_wait.sh HOST MODULE DRIVERS FIXTURES SAMPLE
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 sample=$5
out=$(mktemp -d)
holder=
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
# A host program folder without the PDF add-in: the program and its data folder moved there.
mkdir -p "$out/hostbin"
cp "$host" "$out/hostbin/"
cp -r "$(dirname "$host")/data" "$out/hostbin/data"
bare=$out/hostbin/$(basename "$host")

generic=(ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 check 903 1')
# The add-in's absence is told twice before the merge list is written.
addin_boxes=('::msgbox OK' '::msgbox OK')

# check NAME COMMAND DRAWING LINE...: the host on a copy of the drawing in $out/NAME, in a home of
# its own whose merge lock another process holds, with the script lines.
check() {
  local name=$1 command=$2 drawing=$3
  shift 3
  plot_home "$out/$name" "$drivers"
  mkdir -p "$APPDATA/Zenkor" "$out/$name/tmp"
  export TMPDIR=$out/$name/tmp
  cp "$drawing" "$out/$name/d.dxf"
  cp "$fixtures/multi/spaces.dxf" "$out/$name/spaces.dxf"
  local lock=$APPDATA/Zenkor/plot2.tm.lock
  # The holder: an exclusive lock on the lock file's first byte (as the host's sessions take it),
  # kept until it is killed; it says when it holds it.
  /usr/bin/python3 -c '
import fcntl, sys, time
lock = open(sys.argv[1], "a+")
fcntl.lockf(lock, fcntl.LOCK_EX, 1, 0)
print("held", flush=True)
time.sleep(600)
' "$lock" >"$out/$name/holder.txt" &
  holder=$!
  local waited=0
  until grep -q held "$out/$name/holder.txt"; do
    kill -0 "$holder" 2>/dev/null || fail "$name: the holder could not take the lock"
    sleep 0.1
    waited=$((waited + 1))
    ((waited < 300)) || fail "$name: the holder did not take the lock"
  done
  printf '%s\n' "$@" >"$out/$name/script.txt"
  timeout 120 "$bare" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/d.dxf" \
    >"$out/$name/stdout.txt" 2>"$out/$name/stderr.txt"
  local status=$?
  local transcript
  transcript=$(cat "$out/$name/stdout.txt" "$out/$name/stderr.txt")
  ((status != 124)) || fail "$name: the host still waited for the lock when it was killed"$'\n'"$transcript"
  kill -0 "$holder" 2>/dev/null || fail "$name: the holder let go of the lock"
  kill "$holder"
  wait "$holder" 2>/dev/null
  holder=
  ((status == 1)) || fail "$name: status $status, not 1"$'\n'"$transcript"
  grep -qF "the command $command failed" "$out/$name/stderr.txt" ||
    fail "$name: the failure is not named as the command $command"$'\n'"$transcript"
  for told in '另一个程序正在用 Kolder.exe 合并PDF，等待其完成…（按 Esc 键停止等待）' \
    '已按 Esc 键停止等待，本次PDF合并未能进行。' '[文件合并报错] 调用PDF合并命令出错 !'; do
    grep -qF -- "$told" "$out/$name/stdout.txt" || fail "$name: \"$told\" was not told"$'\n'"$transcript"
  done
  [ ! -e "$APPDATA/Zenkor/plot2.tm" ] || fail "$name: the merge list was written"
  local merged
  merged=$(find "$out/$name" \( -path "$out/$name/home" -o -path "$out/$name/tmp" \) -prune -o -type f \
    -name '*.pdf' -print)
  [ -z "$merged" ] || fail "$name: a merged file was written: $merged"
}

check after_the_boxes Plot_Temp1 "$sample" "${generic[@]}" '::dialog 712 click 1' \
  "::file $out/after_the_boxes/merged.pdf" "${addin_boxes[@]}" '::key Esc' '::msgbox OK'
check while_plotting Plot_BaseFun1_Standby "$sample" "${generic[@]}" '::dialog 712 click 1' \
  "::file $out/while_plotting/merged.pdf" '::key Esc' '::msgbox NO' "${addin_boxes[@]}" '::key Esc' '::msgbox OK'
grep -qF '是否中断打印 ？' "$out/while_plotting/stdout.txt" ||
  fail "while_plotting: the Esc pressed while the sheets plot asked nothing"
check multi ZK_RudavUriz_Multi "$fixtures/multi/no_frames.dxf" ZK_RudavUriz_Multi '::dialog 827 click 897' \
  "::file $out/multi/spaces.dxf" '::dialog 827 click 899' '::dialog 827 click 956' '::dialog 827 click 1' \
  "${addin_boxes[@]}" '::key Esc' '::msgbox OK'
echo "a merge behind a lock never let go: Esc from the script stops the wait, the merge fails, nothing is written"
