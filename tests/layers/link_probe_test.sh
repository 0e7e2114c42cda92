#!/usr/bin/env bash
# The link probes: a function declared locally in a lower folder and defined in a higher one fails
# the lower folder's probe, which names it. Each probe is linked again as the build linked it (its
# kept command, link_probes/<folder>.link), with the planted object among its objects.
# Usage: link_probe_test.sh <folder of the link probes>
set -uo pipefail
probes=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Links the probe of folder $1 again with the object $2 into $3; prints the linker's messages.
relink() {
  local args
  mapfile -d '' args <"$probes/$1.link" || return 2
  local folder=${args[0]}
  args=("${args[@]:1}")
  local i
  for i in "${!args[@]}"; do
    [[ ${args[i]} == -o ]] && args[i + 1]=$3
  done
  (cd "$folder" && "${args[0]}" "$2" "${args[@]:1}" 2>&1)
}

# Whether the library of folder $1, as its probe links it, defines the function $2 ("Name()").
defines() {
  local args
  mapfile -d '' args <"$probes/$1.link" || return 2
  local library
  for library in "${args[@]:1}"; do
    if [[ $library == *libquorlin_$1.a ]]; then
      (cd "${args[0]}" && nm -C --defined-only "$library" 2>/dev/null) |
        awk -v name="$2" '$2 == "T" && substr($0, length($1) + 4) == name { found = 1 } END { exit !found }'
      return
    fi
  done
  return 1
}

for folder in shell ranges signs plot tklib tools res ui app; do
  if [[ ! -s $probes/$folder.link ]]; then
    fail "no kept link command of the probe of $folder/ in $probes"
  fi
done
((failures)) && exit 1
mapfile -d '' record <"$probes/shell.link"
compiler=${record[1]}

# lower folder | higher folder | the function the lower folder declares and calls
cases=(
  'shell|ranges|void Remove_Unused_Marker_Layer()'
  'ranges|ui|void Run_Old_Batch_To_Paper()'
  'plot|ui|void Close_Progress_Window()'
  'tklib|tools|bool Outer_Frame_Pick()'
  'ui|app|void Cmd_Batch_Plot_To_Paper()'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r lower higher declaration <<<"$entry"
  name=${declaration#* }
  name=${name%%(*}
  source=$work/$lower-$name.cpp
  printf '%s\n' "// Planted in $lower/: a call into $higher/ through a declaration of its own." \
    "$declaration;" "void Planted_Upward_Call() { $name(); }" >"$source"
  if ! out=$("$compiler" -std=c++20 -fPIC -c "$source" -o "$work/planted.o" 2>&1); then
    fail "$lower/ calling $name: the planted source does not compile: $out"
    continue
  fi
  if ! defines "$higher" "$name()"; then
    fail "$higher/ does not define $name(): the case plants no upward call"
  fi
  if out=$(relink "$lower" "$work/planted.o" "$work/lower.so"); then
    fail "the probe of $lower/ linked a call of $name, which $higher/ defines"
  elif [[ $out != *undefined*"$name()"* ]]; then
    fail "the probe of $lower/ failed without naming $name: $out"
  fi
done

[[ $failures -eq 0 ]] && echo "link probes: every planted upward call refused"
exit $((failures > 0))
