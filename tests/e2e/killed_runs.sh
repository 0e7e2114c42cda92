#!/usr/bin/env bash
# The private folders of runs killed while they plotted go when the next batch starts; those of a
# run still plotting stay, and so do the user's own folders that look alike, a link (and the
# folder it leads to) and another user's folder. Each run is the console host with the plug-in,
# fed its script through a pipe that stays open, so that it stops at its first message pump after
# the lines it was given, in the middle of its batch:
#   live    a merged frame-type batch (command 4) with the registration stamp of frame_batch.dxf,
#           still plotting while the others start;
#   killed  a merged generic batch (command 2) of the nine sheets of range_grid.dxf, killed with
#           SIGKILL once its page folder holds a page: the next run, as it starts, removes that
#           folder; then the frame-type batch again, killed once its page folder holds a page, so
#           that its stamp pictures' folder is left too;
#   next    an unmerged generic batch on range_grid.dxf, run to its end.
# Afterwards the killed runs' page and stamp folders are gone, the live run's are there; then the
# live run ends well and merges its four pages. The rounds run as root and as the unprivileged
# user "nobody" (uid 65534); as root another user's folder is planted too (one of "nobody"'s, and
# of root's in nobody's round). Without root one round runs as the current user.
# Usage: killed_runs.sh HOST MODULE DRIVERS FIXTURES FOLDER_TOOL
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 tool=$5
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
chmod 0755 "$work"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$e2e/plot_home.sh"

# round WHO: every run in a home of its own, as WHO through $runner.
round() {
  local who=$1
  local root=$work/$who
  mkdir -p "$root"
  plot_home "$root" "$drivers"
  local data=$APPDATA/Zenkor temp=$USERPROFILE/Documents/Zenkor_Temp
  mkdir -p "$data" "$temp"
  cp "$fixtures/frame_batch.tk" "$data/BPlot_TK.tk"
  cp "$fixtures/frame_batch.zklib2" "$data/Stamp.zklib2"
  [ "$who" = root ] || chown -R 65534:65534 "$root"

  # as LINE...: a command line run as the round's user, in the round's home.
  as() {
    env HOME="$HOME" APPDATA="$APPDATA" LOCALAPPDATA="$LOCALAPPDATA" USERPROFILE="$USERPROFILE" \
      TMPDIR="$root/tmp" "${runner[@]}" "$@"
  }
  mkdir -p "$root/tmp"
  [ "$who" = root ] || chown 65534:65534 "$root/tmp"

  # start NAME DRAWING LINE...: the host on a copy of the drawing, its script the lines through a
  # pipe left open (more lines go to the descriptor feeds[NAME]); its process id in pid[NAME].
  declare -gA feeds pid
  start() {
    local name=$1 drawing=$2
    shift 2
    mkdir -p "$root/$name"
    cp "$drawing" "$root/$name/d.dxf"
    mkfifo "$root/$name/in"
    [ "$who" = root ] || chown -R 65534:65534 "$root/$name"
    # The host itself is the process started here (env and setpriv give way to it), so that the
    # kill reaches it.
    (exec env HOME="$HOME" APPDATA="$APPDATA" LOCALAPPDATA="$LOCALAPPDATA" USERPROFILE="$USERPROFILE" \
      TMPDIR="$root/tmp" "${runner[@]}" "$host" --console --load "$module" "$root/$name/d.dxf" \
      <"$root/$name/in" >"$root/$name/out.txt" 2>&1) &
    pid[$name]=$!
    pids+=("${pid[$name]}")
    local feed
    exec {feed}>"$root/$name/in"
    feeds[$name]=$feed
    printf '%s\n' "$@" >&"$feed"
  }
  # plotting NAME DIALOG: lets the run plot on until a page folder not seen before holds a page;
  # its path in $found. The run's pump reads on while the script's keys come, and stops at the
  # first line of another kind: each Esc on the batch dialog, answered "否" at "是否中断打印 ？", lets
  # it plot one more sheet before its next pump waits for the pipe again.
  plotting() {
    local name=$1 dialog=$2 page seen
    for _ in $(seq 100); do
      kill -0 "${pid[$name]}" 2>/dev/null || { cat "$root/$name/out.txt"; fail "$who $name: the run ended"; }
      printf '%s\n' "::dialog $dialog key Esc" '::msgbox NO' >&"${feeds[$name]}"
      for _ in $(seq 50); do
        for page in "$temp"/pages-*/1.pdf; do
          [ -f "$page" ] || continue
          found=${page%/1.pdf}
          for seen in "${taken[@]}"; do [ "$seen" != "$found" ] || found=; done
          if [ -n "$found" ]; then
            taken+=("$found")
            return
          fi
        done
        sleep 0.1
      done
    done
    cat "$root/$name/out.txt" >&2
    fail "$who $name: no page was plotted"
  }
  taken=(/)

  local generic=(ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0')
  local frame=(ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 806 check 864 1'
    '::dialog 806 check 903 1' '::dialog 806 click 1')
  local stamps=('::dialog 822 check 942 1' '::dialog 822 click 1')

  # The run still plotting while the others start.
  start live "$fixtures/frame_batch.dxf" "${frame[@]}" "::file $root/live/merged.pdf" "${stamps[@]}"
  plotting live 806
  local live_pages=$found
  local live_stamps=("$data"/Zenkor_Temp/Stamp_Pictures-*)
  [ -d "${live_stamps[0]}" ] && [ -n "$(ls -A "${live_stamps[0]}")" ] || fail "$who: the live run has no stamp pictures"

  # A run killed while it plotted leaves its page folder; the next run, as it starts, removes it.
  start killed_generic "$fixtures/range_grid.dxf" "${generic[@]}" '::dialog 712 check 903 1' \
    '::dialog 712 click 1' "::file $root/killed_generic/merged.pdf"
  plotting killed_generic 712
  local killed_pages=$found
  kill -9 "${pid[killed_generic]}"
  wait "${pid[killed_generic]}" 2>/dev/null
  [ -f "$killed_pages/1.pdf" ] || fail "$who: the killed run's page folder went with it"
  start killed_frame "$fixtures/frame_batch.dxf" "${frame[@]}" "::file $root/killed_frame/merged.pdf" "${stamps[@]}"
  plotting killed_frame 806
  local killed_frame_pages=$found
  kill -9 "${pid[killed_frame]}"
  wait "${pid[killed_frame]}" 2>/dev/null
  [ ! -e "$killed_pages" ] || fail "$who: the second run kept the first killed run's page folder"
  local killed_stamps
  killed_stamps=$(find "$data/Zenkor_Temp" -maxdepth 1 -name 'Stamp_Pictures-*' ! -path "${live_stamps[0]}")
  [ -n "$killed_stamps" ] && [ -n "$(ls -A "$killed_stamps")" ] ||
    { cat "$root/killed_frame/out.txt"; fail "$who: the killed frame-type run left no stamp pictures"; }
  [ -f "$killed_frame_pages/1.pdf" ] || fail "$who: the killed frame-type run's page folder went with it"

  # The user's folders that look alike, a killed run's folder name taken by a link to a folder of
  # the user's, and another user's stale folder.
  mkdir -p "$temp/pages-backup" "$temp/pages-Ab3dE9" "$data/Zenkor_Temp/Stamp_Pictures-old" "$root/mine"
  for folder in "$temp/pages-backup" "$temp/pages-Ab3dE9" "$data/Zenkor_Temp/Stamp_Pictures-old"; do
    echo "the user's" >"$folder/1.pdf"
  done
  echo "the user's" >"$root/mine/keep.txt"
  [ "$who" = root ] || chown -R 65534:65534 "$temp" "$data/Zenkor_Temp" "$root/mine"
  local linked
  linked=$(as "$tool" "$temp" pages-) ; [ -d "$linked" ] || fail "$who: the folder tool made nothing"
  rm -r "$linked"
  ln -s "$root/mine" "$linked"
  local theirs=
  if [ "$(id -u)" = 0 ]; then
    theirs=$(as "$tool" "$temp" pages-)
    [ -d "$theirs" ] || fail "$who: no folder for another user"
    if [ "$who" = root ]; then chown -R 65534:65534 "$theirs"; else chown -R 0:0 "$theirs"; fi
  fi

  # The next batch, unmerged, to its end.
  mkdir -p "$root/next"
  cp "$fixtures/range_grid.dxf" "$root/next/d.dxf"
  # The first run took the scale 1:1 for the grid's sheets silently but was killed before it kept
  # it: this one asks again.
  printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::msgbox YES' '::move 0,0' '::dialog 712 click 1' >"$root/next/script.txt"
  [ "$who" = root ] || chown -R 65534:65534 "$root/next"
  timeout 300 env HOME="$HOME" APPDATA="$APPDATA" LOCALAPPDATA="$LOCALAPPDATA" USERPROFILE="$USERPROFILE" \
    TMPDIR="$root/tmp" "${runner[@]}" "$host" --console --load "$module" --script "$root/next/script.txt" \
    "$root/next/d.dxf" >"$root/next/out.txt" 2>&1 || { cat "$root/next/out.txt"; fail "$who: the next batch failed"; }
  [ "$(find "$root/next/PDF" -name '*.pdf' | wc -l)" = 9 ] || { cat "$root/next/out.txt"; fail "$who: the next batch made no nine PDFs"; }

  local gone
  for gone in "$killed_frame_pages" "$killed_stamps"; do
    [ ! -e "$gone" ] || fail "$who: $gone of a killed run was left: $(ls -A "$gone")"
  done
  [ -f "$live_pages/1.pdf" ] || fail "$who: the live run's page folder was removed"
  [ -n "$(ls -A "${live_stamps[0]}")" ] || fail "$who: the live run's stamp pictures were removed"
  for folder in "$temp/pages-backup" "$temp/pages-Ab3dE9" "$data/Zenkor_Temp/Stamp_Pictures-old"; do
    [ "$(cat "$folder/1.pdf")" = "the user's" ] || fail "$who: the user's $folder was changed"
  done
  [ -L "$linked" ] || fail "$who: the link $linked was removed"
  [ "$(cat "$root/mine/keep.txt")" = "the user's" ] || fail "$who: the folder the link leads to was emptied"
  [ -z "$theirs" ] || [ -f "$theirs/1.pdf" ] || fail "$who: another user's folder $theirs was removed"

  # The live run goes on to its end and merges its pages; its folders go with it.
  exec {feeds[live]}>&-
  wait "${pid[live]}" || { cat "$root/live/out.txt"; fail "$who: the live run failed"; }
  [ "$(pdfinfo "$root/live/merged.pdf" | sed -n 's/^Pages: *//p')" = 4 ] ||
    { cat "$root/live/out.txt"; fail "$who: the live run's merged PDF is not four pages"; }
  [ ! -e "$live_pages" ] && [ ! -e "${live_stamps[0]}" ] || fail "$who: the live run left its folders"
}

runner=()
if [ "$(id -u)" = 0 ]; then
  round root
  runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  round nobody
  echo "killed runs' page and stamp folders removed by the next batch, a live run's, look-alikes, a link and another user's kept; as root and as nobody"
else
  round "$(id -un)"
  echo "killed runs' page and stamp folders removed by the next batch, a live run's, look-alikes and a link kept"
fi
