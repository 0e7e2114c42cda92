#!/usr/bin/env bash
# The README's "same job by hand", word for word, as a new user meets it: in a fresh clone of the
# repository (its build/ the one already built), with a fresh home (HOME and the XDG folders empty
# scratch folders, no APPDATA) that another copy of the build used first and that copy since
# deleted (it wrote the home's profile), on a virtual X server
# of its own (virtual_display.sh), without a window
# manager or under openbox (WM none|openbox). The start command is read from the clone's README; xdotool types
# and clicks what the README says, and types the prefix into the naming rule without clearing the
# field first. Then PDF/ beside the drawing holds JS-01.pdf .. JS-08.pdf and nothing else, each of
# its sheet's size, and the command line (read back through the X selection) names that folder as
# opened (a stand-in xdg-open on the PATH records what it was asked to open).
# Usage: virtual_display.sh window_readme_steps.sh SOURCE BUILD WM
set -uo pipefail
source=$1 build=$2 wm=$3
source "$(dirname "${BASH_SOURCE[0]}")/scratch_folder.sh"
[ -n "${DISPLAY:-}" ] || fail "no display: run under virtual_display.sh"

source "$(dirname "${BASH_SOURCE[0]}")/window_helpers.sh"
# How long a wait may take, in seconds.
deadline=${QUORLIN_WINDOW_DEADLINE:-90}
# xdotool, stopped when it hangs (a --sync that waits for what never comes).
xdo() { timeout 20 xdotool "$@" || fail "xdotool $* did not finish"; }
gone() { ! xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | while read -r id; do
  geometry_of "$id"; done | grep -q " $1\$"; }
click() { xdo mousemove --sync "$1" "$2" click 1; }

if [ "$wm" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=("$!")
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for "openbox" wm_running
fi

# The fresh clone, with the build the README's first command made.
clone=$work/quorlin
git clone --quiet "$source" "$clone" || fail "git clone $source"
ln -s "$build" "$clone/build"
readme=$clone/README.md
# The paragraph of the job by hand, joined into one line, and its inline code in order.
paragraph=$(awk '/^The same job by hand/ { on = 1 } on && /^$/ { exit } on { printf "%s ", $0 }' "$readme")
[ -n "$paragraph" ] || fail "the README has no paragraph \"The same job by hand\""
mapfile -t code < <(grep -o '`[^`]*`' <<<"$paragraph" | tr -d '`')
command="" drawing="" typed="" prefix=""
for span in "${code[@]}"; do
  case $span in
  *quorlin-host*) command=$span ;;
  examples/*.dxf) drawing=$span ;;
  esac
done
typed=$(sed -n 's/.*type `\([^`]*\)` and Enter.*/\1/p' <<<"$paragraph")
prefix=$(sed -n 's/.*type the prefix `\([^`]*\)`.*/\1/p' <<<"$paragraph")
[[ -n $command && -n $drawing && -n $typed && -n $prefix ]] ||
  fail "the README's steps lack the start command, the drawing, the command typed or the prefix: $paragraph"
grep -q 'where `CLONE` is the absolute path of this clone' <<<"$paragraph" ||
  fail "the README does not say what CLONE stands for"
command=${command//CLONE/$clone}

# A fresh home: nothing in it, the XDG folders inside it, no Windows-style folders named.
home=$work/home
mkdir -p "$home" "$work/runtime" "$work/bin"
chmod 700 "$work/runtime"
cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.txt"
OPENER
chmod +x "$work/bin/xdg-open"
plots=$home/plots
mkdir -p "$plots"
cp "$clone/$drawing" "$plots/" || fail "no $drawing in the clone"
as_new_user=(env -u APPDATA -u LOCALAPPDATA -u USERPROFILE -u QT_QPA_PLATFORM HOME="$home"
  XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
  XDG_RUNTIME_DIR="$work/runtime" PATH="$work/bin:$PATH")
# Another copy of the build (the host program and its data folder) runs first in the home, then
# goes, as a clone deleted and made again or a folder renamed.
first=$work/first-clone/build/host/app
mkdir -p "$first"
cp "$build/host/app/quorlin-host" "$first/" && cp -r "$build/host/app/data" "$first/data" ||
  fail "could not copy the build"
printf 'QUIT\n' | "${as_new_user[@]}" "$first/quorlin-host" --console >"$work/first.log" 2>&1 ||
  fail "the first copy of the build did not run: $(cat "$work/first.log")"
profile=$home/.config/cadhost/r25.1/chs/profile.txt
[ -f "$profile" ] || fail "the first copy of the build wrote no profile"
rm -rf "$work/first-clone"
read -ra words <<<"$command"
(cd "$plots" && exec "${as_new_user[@]}" "${words[@]}") >"$work/host.log" 2>&1 &
host_pid=$!
pids+=("$host_pid")
shown() { main_window=$(xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | head -1); [ -n "$main_window" ]; }
wait_for "the main window" shown
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_window" ]; }
wait_for "the main window to take the keyboard" focused

# Type the command and Enter, Enter again at "选择打印范围", Enter in the popup (605).
xdo type --delay 40 "$typed"
xdo key Return Return
popup() { xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | grep -qvx "$main_window"; }
wait_for "the popup 605" popup
xdo key Return
# Click "命名、排序" in 712 (74,266 dialog units, 62 x 18), type the prefix, OK (716's IDOK).
read -r x y < <(window_of "650 437")
[ -n "${y:-}" ] || fail "dialog 712 did not show"
click $((x + 157)) $((y + 412))
read -r nx ny < <(window_of "596 354")
[ -n "${ny:-}" ] || fail "the naming dialog 716 did not show"
xdo type --delay 40 "$prefix"
click $((nx + 424)) $((ny + 328))
closed() { gone "596 354"; }
wait_for "the naming dialog to close" closed
# Click "打 印" (IDOK at 298,266 dialog units).
click $((x + 493)) $((y + 412))
eight() { [ "$(find "$plots/PDF" -name "${prefix}0?.pdf" 2>/dev/null | wc -l)" = 8 ]; }
wait_for "the eight PDFs in $plots/PDF" eight
while read -r n width height; do
  pdf=$plots/PDF/${prefix}0$n.pdf
  whole() { pdfinfo "$pdf" >/dev/null 2>&1; }
  wait_for "$(basename "$pdf") to be whole" whole
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  awk -v size="$size" -v w="$width" -v h="$height" 'BEGIN { split(size, pt, " ")
    dw = pt[1] * 25.4 / 72 - w; dh = pt[2] * 25.4 / 72 - h; exit !(size != "" && dw * dw <= 0.25 && dh * dh <= 0.25) }' ||
    fail "$(basename "$pdf") is $size pts, not $width x $height mm"
done <<'SHEETS'
1 420 297
2 420 297
3 420 297
4 594 420
5 594 420
6 420 297
7 420 297
8 420 297
SHEETS
others=$(find "$plots/PDF" -name '*.pdf' ! -name "${prefix}0[1-8].pdf")
[ -z "$others" ] || fail "other PDFs than ${prefix}01 .. ${prefix}08: $others"

# The batch opened the folder and the command line says so (read back through the X selection).
asked() { grep -qxF "$plots/PDF" "$work/opened.txt" 2>/dev/null; }
wait_for "the batch to open $plots/PDF" asked
said() { command_line_says "打开: $plots/PDF"; }
wait_for "the command line to name $plots/PDF" said
grep -q '未找到' "$work/command-line.txt" && fail "the command line reports a missing file: $(cat "$work/command-line.txt")"

# The home's profile names the user's own drivers only, as the first copy wrote it: the drivers that
# come with the program are found beside whichever program runs.
grep -qxF "ACADDRV=%LocalRootFolder%drv" "$profile" ||
  fail "the profile names other driver folders: $(grep ACADDRV "$profile" 2>/dev/null)"
echo "README by hand ($wm): a fresh clone, in a home another copy of the build used first, made ${prefix}01 .. ${prefix}08 in $plots/PDF, and the command line named the folder"
