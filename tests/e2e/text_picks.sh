#!/usr/bin/env bash
# Texts are picked on their letters (tests/fixtures/text_picks.dxf), the points computed from the
# fonts the host map names (txt.shx and gbcbig.shx: Noto Sans CJK SC, SimSun: Noto Serif CJK SC),
# measured with PIL, independently of the host.
#   console  LIST with a point on the middle and on the last letter of the Latin text, the Chinese
#            text (narrowed to 0.7), the multiline text's first line (in SimSun) and the attribute,
#            and on the block's text: each lists its text (or the reference); a point just right
#            of the Latin text and one above it find nothing. ERASE with the Latin text's last
#            letter and the Chinese text's middle erases those two and nothing else (ezdxf).
#   window   in the windowed host (WM none|openbox) on a virtual X server of its own:
#            ERASE, then a click on the middle or on the last letter of the Latin or the Chinese
#            text picks it: the highlight (what changed in the view) covers the whole text as
#            drawn, its last letter too; Esc ends the first three (the view shows the text as
#            before), Enter erases the Chinese text, and QSAVE keeps the Latin one. Each step waits
#            for what it needs (the prompt on the command line, the view drawn), never a set time.
# Usage: text_picks.sh HOST FIXTURES console
#        virtual_display.sh text_picks.sh HOST FIXTURES window WM
set -uo pipefail
host=$1 fixtures=$2 mode=$3 wm=${4:-none}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/scratch_folder.sh"
python() { /usr/bin/python3 "$@"; }
cp "$fixtures/text_picks.dxf" "$work/texts.dxf"
export HOME=$work/home APPDATA=$work/home/AppData/Roaming LOCALAPPDATA=$work/home/AppData/Local
export USERPROFILE=$work/home XDG_RUNTIME_DIR=$work/home/runtime XDG_CONFIG_HOME=$work/home/config
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The pick points: "NAME X Y" in drawing units, one a line.
sans=$(fc-match -f '%{file}|%{index}' 'Noto Sans CJK SC')
serif=$(fc-match -f '%{file}|%{index}' 'Noto Serif CJK SC')
python - "$sans" "$serif" >"$work/points.txt" <<'PY' || fail "the points could not be measured"
import sys
from PIL import Image, ImageDraw, ImageFont

def face(match):
    """The font fc-match named as "FILE|INDEX", at 1000 pixels."""
    path, index = match.split("|")
    return ImageFont.truetype(path, 1000, index=int(index))

sans, serif = face(sys.argv[1]), face(sys.argv[2])

def ink(font, character):
    """The character's ink, left and right of its pen position, and top and bottom (y down)."""
    picture = Image.new("L", (3000, 3000), 0)
    ImageDraw.Draw(picture).text((1000, 1000), character, font=font, fill=255)
    left, top, right, bottom = picture.getbbox()
    return left - 1000, top - 1000, right - 1000, bottom - 1000

def measure(font, text, height, width=1.0):
    """In drawing units: the text's advance, and the middle of its last character's ink."""
    capital = ink(font, "H")
    unit = height / (capital[3] - capital[1])
    last = ink(font, text[-1])
    return font.getlength(text) * unit * width, (font.getlength(text[:-1]) + (last[0] + last[2]) / 2) * unit * width

def points(name, font, text, x, baseline, width=1.0):
    whole, last = measure(font, text, 10, width)
    print(f"{name}_middle {x + whole / 2:.4f} {baseline + 5:.4f}")
    print(f"{name}_last {x + last:.4f} {baseline + 5:.4f}")
    print(f"{name}_right {x + whole + 3:.4f} {baseline + 5:.4f}")
    print(f"{name}_above {x + whole / 2:.4f} {baseline + 14:.4f}")
    print(f"{name}_box {x:.4f} {baseline - 1:.4f} {x + whole:.4f} {baseline + 11:.4f}")

points("latin", sans, "ABCDEFGHIJKLMNOP", 0, 100)
points("chinese", sans, "说明：本图尺寸以毫米计（1）", 0, 60, 0.7)
points("mtext", serif, "设计说明", 0, 20)
points("attribute", sans, "图号ABC-01", 250, 70)
points("block", sans, "BLOCKTEXT", 250, 100)
PY
at() { awk -v n="$1" '$1 == n { print $2 "," $3 }' "$work/points.txt"; }

if [ "$mode" = console ]; then
  # name of the point, what its listing holds ("-": nothing found)
  cases=(latin_middle '文字 "ABCDEFGHIJKLMNOP"' latin_last '文字 "ABCDEFGHIJKLMNOP"' latin_right -
    latin_above - chinese_middle '文字 "说明：本图尺寸以毫米计（1）"' chinese_last '文字 "说明：本图尺寸以毫米计（1）"'
    mtext_middle '内容:' mtext_last '内容:' attribute_middle '块参照'
    attribute_last '块参照' block_middle '块参照')
  {
    printf '%s\n' ZOOM ''
    for ((i = 0; i < ${#cases[@]}; i += 2)); do printf '%s\n' LIST "$(at "${cases[i]}")" ''; done
    printf '%s\n' ERASE "$(at latin_last)" "$(at chinese_middle)" '' SAVEAS "$work/erased.dxf"
  } >"$work/script.txt"
  # A LIST that finds nothing ends on an empty selection: no failure.
  "$host" --console --script "$work/script.txt" "$work/texts.dxf" >"$work/host.log" 2>&1 ||
    fail "the console host failed"
  python - "$work/host.log" "${cases[@]}" <<'PY' || fail "the picks listed other things"
import sys
log = open(sys.argv[1], encoding="utf-8").read()
cases = sys.argv[2:]
# Each pick answers "找到 N 个"; what LIST prints follows it.
parts = log.split("找到 ")[1:]
bad = []
for i in range(0, len(cases), 2):
    name, holds = cases[i], cases[i + 1]
    part = parts[i // 2] if i // 2 < len(parts) else ""
    if holds == "-":
        if not part.startswith("0 个"):
            bad.append(f"{name}: found something: {part[:80]!r}")
    elif not part.startswith("1 个") or holds not in part:
        bad.append(f"{name}: {part[:120]!r}")
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
  python - "$work/erased.dxf" <<'PY' || fail "ERASE by points erased other things"
import sys
import ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
texts = sorted(t.dxf.text for t in msp.query("TEXT"))
print(texts, len(msp.query("MTEXT")), len(msp.query("INSERT")))
sys.exit(0 if texts == [] and len(msp.query("MTEXT")) == 1 and len(msp.query("INSERT")) == 1 else 1)
PY
  echo "text picks (console): the middle and the last letter of every text listed it, beside it nothing; ERASE by points"
  exit 0
fi

# The windowed host.
[ -n "${DISPLAY:-}" ] || fail "no display: run under virtual_display.sh"
source "$here/window_helpers.sh"
deadline=${QUORLIN_WINDOW_DEADLINE:-90}
if [ "$wm" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=("$!")
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for "openbox" wm_running
fi
"$host" "$work/texts.dxf" >"$work/host.log" 2>&1 &
host_pid=$!
pids+=("$host_pid")
main_window=""
shown() { main_window=$(xdotool search --all --onlyvisible --pid "$host_pid" --name '^quorlin-host - ' 2>/dev/null | head -1); [ -n "$main_window" ]; }
wait_for "the main window" shown
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_window" ]; }
wait_for "the main window to take the keyboard" focused
typed() {
  xdotool type --delay 40 "$1"
  xdotool key Return
}
shot() { import -window root "$work/$1.png" || fail "no screenshot"; }
zoom_to_extents
# The cursor away from the view, so that its picture is in no shot.
xdotool mousemove --sync 5 5
shot plain
# The screen pixel of a drawing point, from the two red crosses.
python - "$work/plain.png" >"$work/mapping.txt" <<'PY' || fail "the red crosses are not in the view"
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
red = [(x, y) for y in range(shot.height) for x in range(0, shot.width, 1)
       if (lambda c: c[0] > 200 and c[1] < 80 and c[2] < 80)(shot.getpixel((x, y)))]
if not red:
    sys.exit("no red")
middle = sum(p[0] for p in red) / len(red)
left = [p for p in red if p[0] < middle]
right = [p for p in red if p[0] >= middle]
(lx, ly), (rx, ry) = [(sum(p[0] for p in s) / len(s), sum(p[1] for p in s) / len(s)) for s in (left, right)]
scale = (rx - lx) / 400.0
if abs((ly - ry) / 150.0 - scale) > 0.02 * scale:
    sys.exit(f"the crosses do not agree: {scale} {(ly - ry) / 150.0}")
# x_pixel = lx + (x + 20) * scale, y_pixel = ly - (y + 20) * scale
print(lx, ly, scale)
PY
read -r lx ly scale <"$work/mapping.txt"
pixel() { awk -v lx="$lx" -v ly="$ly" -v s="$scale" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d\n", lx + (x + 20) * s + 0.5, ly - (y + 20) * s + 0.5 }'; }

# Whether the view shows the text NAME as in the plain picture (ARGUMENT "plain") or highlighted
# (ARGUMENT "picked"), in $work/NAME.png: around the text's box, picked means that what changed
# covers the whole text as drawn; the result in $work/NAME.txt.
cat >"$work/highlight.py" <<'PY'
import sys
from PIL import Image
plain, shot = Image.open(sys.argv[1]).convert("RGB"), Image.open(sys.argv[2]).convert("RGB")
want = sys.argv[3]
lx, ly, s = map(float, sys.argv[4:7])
x0, y0, x1, y1 = map(float, sys.argv[7:11])
px = lambda x: lx + (x + 20) * s
py = lambda y: ly - (y + 20) * s
# Around the text: its box grown by a fifth of its height and a few pixels.
grow = 2 * s + 4
left, right, top, bottom = int(px(x0) - grow), int(px(x1) + grow), int(py(y1) - grow), int(py(y0) + grow)
region = [(i, j) for j in range(top, bottom) for i in range(left, right)]
ink = [p for p in region if sum(plain.getpixel(p)) < 384]
changed = [p for p in region if plain.getpixel(p) != shot.getpixel(p)]
if not ink:
    sys.exit("no text drawn there")
if want == "plain":
    print(f"{len(changed)} pixels changed")
    sys.exit(1 if changed else 0)
if not changed:
    sys.exit("nothing highlighted: the click picked nothing")
box = lambda ps: (min(p[0] for p in ps), min(p[1] for p in ps), max(p[0] for p in ps), max(p[1] for p in ps))
ib, cb = box(ink), box(changed)
print(f"ink {ib} highlight {cb}")
covered = cb[0] <= ib[0] + 1 and cb[1] <= ib[1] + 1 and cb[2] >= ib[2] - 1 and cb[3] >= ib[3] - 1
sys.exit(0 if covered else 1)
PY
# Takes a shot NAME and tells whether it shows the text as WANT says (see highlight.py).
looks() {
  local name=$1 text=$2 want=$3
  shot "$name" && python "$work/highlight.py" "$work/plain.png" "$work/$name.png" "$want" "$lx" "$ly" "$scale" \
    $(awk -v n="${text}_box" '$1 == n { print $2, $3, $4, $5 }' "$work/points.txt") >"$work/$name.txt" 2>&1
}

# One pick at "选择对象" of ERASE: the highlight covers the text as drawn. Esc takes it away again;
# Enter erases the text.
pick() {
  local name=$1 text=$2 end=$3 x y
  typed ERASE
  wait_for "ERASE to ask for objects" command_line_ends "选择对象:"
  read -r x y < <(pixel $(awk -v n="$name" '$1 == n { print $2, $3 }' "$work/points.txt"))
  xdotool mousemove --sync "$x" "$y" click 1
  # The cursor away from the text, so that its picture does not count as highlight.
  xdotool mousemove --sync 5 5
  highlighted() { looks "$name" "$text" picked; }
  wait_for "the click on $name to highlight the whole text" highlighted
  echo "$name: $(cat "$work/$name.txt")"
  xdotool key "$end"
  if [ "$end" = Escape ]; then
    plain_again() { looks "$name-after" "$text" plain; }
    wait_for "Esc to take the highlight of $name away" plain_again
  fi
}
pick latin_middle latin Escape
pick latin_last latin Escape
pick chinese_middle chinese Escape
pick chinese_last chinese Return
before=$(inode_of "$work/texts.dxf")
typed QSAVE
written() { [ "$(inode_of "$work/texts.dxf")" != "$before" ]; }
wait_for "QSAVE" written
python - "$work/texts.dxf" <<'PY' || fail "the click did not erase the Chinese text alone"
import sys
import ezdxf
texts = sorted(t.dxf.text for t in ezdxf.readfile(sys.argv[1]).modelspace().query("TEXT"))
print(texts)
sys.exit(0 if texts == ["ABCDEFGHIJKLMNOP"] else 1)
PY
echo "text picks (window, $wm): clicks on the middle and the last letter of the Latin and the Chinese text picked them, the highlight covering each; Enter erased the Chinese one"
