#!/usr/bin/env bash
# save_permissions.sh HOST DRAWING: SAVEAS over a read-only file, a 0600 file and a symbolic link, in
# the console host as a user would, first as the current user and then, when that is root, as the
# unprivileged user "nobody" (uid and gid 65534):
# - the read-only file is refused with the message and stays as it was, mode 0444;
# - the 0600 file is written and keeps its mode;
# - the link stays a link and the file it points to is written, keeping its mode 0640.
set -uo pipefail
host=$1 drawing=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"

mode() { stat -c %a "$1"; }

# One round in FOLDER, run through RUN (empty, or the command that drops privileges).
round() {
  local folder=$1 who=$2
  shift 2
  local failed=0
  mkdir -p "$folder/home"
  cp "$drawing" "$folder/drawing.dxf"
  printf 'old\n' >"$folder/locked.dxf"
  chmod 0444 "$folder/locked.dxf"
  printf 'old\n' >"$folder/private.dxf"
  chmod 0600 "$folder/private.dxf"
  printf 'old\n' >"$folder/real.dxf"
  chmod 0640 "$folder/real.dxf"
  ln -s real.dxf "$folder/link.dxf"
  printf 'SAVEAS\n%s\nSAVEAS\nprivate.dxf\nSAVEAS\n%s\n' "$folder/locked.dxf" "$folder/link.dxf" >"$folder/script.txt"
  [ "$who" = nobody ] && chown -R 65534:65534 "$folder"
  "$@" env HOME="$folder/home" APPDATA="$folder/home/AppData/Roaming" \
    "$host" --console --script "$folder/script.txt" "$folder/drawing.dxf" >"$folder/out.txt" 2>&1
  grep -q "是只读的，不能写入" "$folder/out.txt" ||
    { echo "$who: no read-only message:"; cat "$folder/out.txt"; failed=1; }
  [ "$(cat "$folder/locked.dxf")" = old ] && [ "$(mode "$folder/locked.dxf")" = 444 ] ||
    { echo "$who: the read-only file changed"; failed=1; }
  # The relative name is taken in the drawing's folder.
  head -2 "$folder/private.dxf" | grep -q SECTION && [ "$(mode "$folder/private.dxf")" = 600 ] ||
    { echo "$who: private.dxf not saved in the drawing's folder, or its mode $(mode "$folder/private.dxf") is not 600"; failed=1; }
  [ -L "$folder/link.dxf" ] && [ "$(readlink "$folder/link.dxf")" = real.dxf ] ||
    { echo "$who: the link was replaced"; failed=1; }
  head -2 "$folder/real.dxf" | grep -q SECTION && [ "$(mode "$folder/real.dxf")" = 640 ] ||
    { echo "$who: the link's target not saved, or its mode $(mode "$folder/real.dxf") is not 640"; failed=1; }
  return "$failed"
}

failed=0
round "$work/me" "$(id -un)" || failed=1
if [ "$(id -u)" = 0 ]; then
  round "$work/nobody" nobody setpriv --reuid=65534 --regid=65534 --clear-groups || failed=1
fi
((failed == 0)) && echo "read-only refused, modes and links kept"
exit "$failed"
