# Sourced by the signature and stamp end-to-end scripts once $host, $module, $tool (the library
# writer quorlin_sign_libraries), $fixtures and $out (their scratch folder) are set: defines fail,
# makes $pictures (QUORLIN_PICTURES_DIR, else a scratch folder) and writes the test libraries into
# $out/libraries.
fail() { echo "FAIL: $*" >&2; exit 1; }
pictures=${QUORLIN_PICTURES_DIR:-$out/pictures}
mkdir -p "$pictures" "$out/libraries"
"$tool" "$out/libraries" "$fixtures/seal_red.png" || fail "the libraries could not be written"

# sign_run NAME DRAWING LIBRARY_FILE TARGET
# LINES...: a scratch home in $out/NAME whose user-data folder holds LIBRARY_FILE as TARGET
# ("Sign.zklib1" or "Stamp.zklib2"; "-" for none), then the console host with the plug-in opens
# DRAWING ("-" for a new drawing) and runs the lines, its clock at 2026-01-01 09:00. The transcript
# is $out/NAME/transcript.txt; a run that fails stops the test. Needs $host, $module and $out; the
# host runs through the command in the array `runner` when it is set (another user).
runner=()
sign_run() {
  local name=$1 drawing=$2 library=$3 target=$4
  shift 4
  local dir=$out/$name
  mkdir -p "$dir/home/AppData/Roaming/Zenkor" "$dir/runtime"
  chmod 700 "$dir/runtime"
  [ "$library" = - ] || cp "$library" "$dir/home/AppData/Roaming/Zenkor/$target"
  {
    [ "$drawing" = - ] || printf 'OPEN\n%s\n' "$drawing"
    printf '%s\n' "$@"
  } >"$dir/script.txt"
  [ "${runner[*]:-}" = "" ] || chown -R 65534:65534 "$dir"
  "${runner[@]}" env HOME="$dir/home" APPDATA="$dir/home/AppData/Roaming" USERPROFILE="$dir/home" \
    XDG_CONFIG_HOME="$dir/home/config" XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=offscreen \
    "$host" --console --clock 2026-01-01T09:00:00 --load "$module" --script "$dir/script.txt" \
    >"$dir/transcript.txt" 2>&1 || { cat "$dir/transcript.txt"; fail "the $name run failed"; }
}

# The user-data folder of a run.
zenkor() {
  echo "$out/$1/home/AppData/Roaming/Zenkor"
}

# No code typed in the tests shows on the command line or in a list: CODES are the codes, FILES
# the transcripts and cell lists to search.
no_codes_shown() {
  local codes=$1
  shift
  for code in $codes; do
    if grep -l -- "$code" "$@" >/dev/null 2>&1; then
      fail "the code $code shows in $(grep -l -- "$code" "$@" | head -1)"
    fi
  done
}
