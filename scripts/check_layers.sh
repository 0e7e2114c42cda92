#!/usr/bin/env bash
# Fails, naming the file, the line and the include, when a folder of the plug-in includes a folder it
# may not: a lower layer includes a higher one, or a folder of the work layer one that would make a
# cycle. Includes are written from the repository root ("shell/messages.h"); a relative include
# ("../ui/x.h") is refused too, since it would hide the folder it reaches. Every top-level folder is
# read, sources and headers of every kind; a folder the table does not name may include host/ only,
# so that no new folder passes one layer's headers to another unseen. tests/, scripts/, hidden
# folders and build trees (a CMakeCache.txt, or ignored by git) are not read.
#
# Usage: scripts/check_layers.sh [repository root]   (default: the repository holding this script)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The folders each folder may include besides itself ("folder: allowed ..."). host/ is the
# platform: everything above it may include it, and it includes nothing of the plug-in.
#   1. shell/  the toolkit layer
#   2. ranges/ plot/ signs/ tklib/ tools/  the work, free of dialogs; plot/ lies above ranges/ and
#      signs/, tklib/ and tools/ above ranges/ (the title-block library's data; the text helpers); no
#      other edges
#   3. ui/     the dialogs and owner-drawn controls
#   4. app/    the command table, commands, plug-in load, reactors, key watcher, menu
#   res/ holds the resources: only the dialogs and the app layer use their ids.
# The build reads this table too (CMakeLists.txt): each folder but host/ is a static library linked
# only against the folders it may include and the host.
allowed='
host:
res: host
shell: host
ranges: host shell
signs: host shell
tklib: host shell ranges
tools: host shell ranges
plot: host shell ranges signs
ui: host res shell ranges signs plot tklib tools
app: host res shell ranges signs plot tklib tools ui
'

cd "$root"
# Git's ignore rules count only where the root is the top of a work tree.
in_git=false
[[ $(git rev-parse --show-toplevel 2>/dev/null) == "$(pwd -P)" ]] && in_git=true
shopt -s nullglob
folders=()
for path in */; do
  folder=${path%/}
  case $folder in tests | scripts) continue ;; esac
  [[ -e $folder/CMakeCache.txt ]] && continue
  $in_git && git check-ignore -q "$folder/" && continue
  folders+=("$folder")
done

extensions=()
for extension in h hh hpp hxx h++ inl ipp tpp tcc inc c cc cpp cxx c++; do
  extensions+=(--include="*.$extension")
done
violations=$( ((${#folders[@]})) && grep -rnE "${extensions[@]}" \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "${folders[@]}" |
  awk -v rules="$allowed" '
    BEGIN {
      n = split(rules, lines, "\n")
      for (i = 1; i <= n; ++i) {
        if (lines[i] == "") continue
        split(lines[i], parts, ":")
        known[parts[1]] = 1
        may[parts[1]] = " " parts[2] " "
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      target = text
      sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", target)
      sub(/[">].*/, "", target)
      folder = file; sub(/\/.*/, "", folder)
      if (target ~ /^\.\.?\// || target ~ /\/\.\.\//) {
        printf "%s:%s: relative include \"%s\"; include from the repository root\n", file, line, target
        next
      }
      if (index(target, "/") == 0) next
      top = target; sub(/\/.*/, "", top)
      if (top == folder || !(top in known)) next
      if (!(folder in known)) {
        if (top != "host")
          printf "%s:%s: %s/ is no layer of the plug-in and may include host/ only, not \"%s\" " \
            "(a new folder of the plug-in is named in the table of scripts/check_layers.sh)\n", \
            file, line, folder, target
        next
      }
      if (index(may[folder], " " top " ") == 0) {
        list = may[folder]; gsub(/^ +| +$/, "", list)
        printf "%s:%s: %s/ may not include \"%s\" (allowed: %s)\n", file, line, folder, target, \
          list == "" ? "nothing of the plug-in" : list
      }
    }
  ') || true
if [[ -n $violations ]]; then
  echo "$violations" >&2
  exit 1
fi
echo "layers: no include crosses a layer upwards"
