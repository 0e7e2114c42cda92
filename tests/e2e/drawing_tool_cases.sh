# Sourced by the drawing tools' end-to-end scripts once $work, $host, $module and $fixtures are set.
# run_cases COMMAND FIXTURE [NOT_ASKED] runs the cases of the array `cases`, four entries each: name,
# the script's lines after the command (";" between them), the expectations of drawing_texts.py
# (";" between them) and a text the command line must show ("-" for none; then NOT_ASKED, when
# given, must not be shown). Each case runs in a host of its own on a copy of the fixture, saved
# as $work/NAME-out.dxf and read back by ezdxf. Sets `cases_run` to the number of cases run.
run_cases() {
  local command=$1 fixture=$2 not_asked=${3:-} name lines expected says checks
  local check
  check="$(dirname "${BASH_SOURCE[0]}")/drawing_texts.py"
  while ((${#cases[@]})); do
    name=${cases[0]} lines=${cases[1]} expected=${cases[2]} says=${cases[3]}
    cases=("${cases[@]:4}")
    cases_run=$((cases_run + 1))
    cp "$fixtures/$fixture" "$work/$name.dxf"
    { echo "$command"; tr ';' '\n' <<<"$lines"; printf '%s\n' SAVEAS "$work/$name-out.dxf"; } >"$work/$name.txt"
    "$host" --console --load "$module" --script "$work/$name.txt" "$work/$name.dxf" >"$work/$name.log" 2>&1 ||
      { cat "$work/$name.log"; fail "$name: the host failed"; }
    IFS=';' read -r -a checks <<<"$expected"
    /usr/bin/python3 "$check" "$work/$name-out.dxf" "${checks[@]}" || { cat "$work/$name.log"; fail "$name"; }
    if [ "$says" != - ]; then
      grep -Fq "$says" "$work/$name.log" || { cat "$work/$name.log"; fail "$name: no \"$says\""; }
      [ -z "$not_asked" ] || ! grep -Fq "$not_asked" "$work/$name.log" || fail "$name: \"$not_asked\" was shown"
    fi
  done
}
cases_run=0
