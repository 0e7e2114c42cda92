#!/usr/bin/env bash
# The include check: clean on the repository; on a scratch tree it names each planted include that
# crosses a layer upwards or closes a cycle in the work layer, in sources and headers of every
# kind, and each include of the plug-in from a folder that is no layer; it passes the allowed ones.
# Usage: check_layers_test.sh <scripts/check_layers.sh> <repository root>
set -uo pipefail
check=$1
repository=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A file of the scratch tree with one include line.
plant() {
  mkdir -p "$work/tree/$(dirname "$1")"
  printf '%s\n' "$2" >>"$work/tree/$1"
}

if ! out=$(bash "$check" "$repository" 2>&1); then
  fail "the repository breaks its layers: $out"
fi

# Allowed: each folder includes host/, its own folder and the layers below it.
plant shell/a.cpp '#include "host/base/cstring.h"'
plant shell/a.cpp '#include "shell/a.h"'
plant plot/b.cpp '#include "ranges/paper.h"'
plant plot/b.cpp '#include "signs/stamp_library.h"'
plant tklib/c.cpp '#include "ranges/tk_library.h"'
plant ui/d.cpp '#include "plot/batch_drivers.h"'
plant ui/d.cpp '#include "res/resource.h"'
plant app/e.cpp '#include "ui/dlg_bplot1.h"'
plant app/e.cpp '#include <vector>'
plant tests/f.cpp '#include "app/menu.h"'
plant scripts/g.cpp '#include "ui/dlg_bplot1.h"'
plant common/h.h '#include "host/base/cstring.h"'
plant ranges/i.inl '#include "shell/messages.h"'
plant build-x/CMakeCache.txt '# a build tree'
plant build-x/generated.cpp '#include "app/menu.h"'
if ! out=$(bash "$check" "$work/tree" 2>&1); then
  fail "allowed includes refused: $out"
fi

# Refused, each with the message the check must print for it.
cases=(
  'shell/g.cpp|#include "ranges/paper.h"|shell/g.cpp:1: shell/ may not include "ranges/paper.h"'
  'ranges/h.cpp|#include "ui/batch_windows.h"|ranges/h.cpp:1: ranges/ may not include "ui/batch_windows.h"'
  'plot/r.cpp|#include "ui/dlg_bplot1.h"|plot/r.cpp:1: plot/ may not include "ui/dlg_bplot1.h"'
  'plot/i.h|  #  include "app/key_watcher.h"|plot/i.h:1: plot/ may not include "app/key_watcher.h"'
  'signs/j.cpp|#include "plot/plot_one_sheet.h"|signs/j.cpp:1: signs/ may not include "plot/plot_one_sheet.h"'
  'ranges/k.cpp|#include "tklib/frame_preview_entity.h"|ranges/k.cpp:1: ranges/ may not include "tklib/frame_preview_entity.h"'
  'tools/l.cpp|#include "res/resource.h"|tools/l.cpp:1: tools/ may not include "res/resource.h"'
  'ui/m.cpp|#include "app/command_table.h"|ui/m.cpp:1: ui/ may not include "app/command_table.h"'
  'host/n.cpp|#include <shell/messages.h>|host/n.cpp:1: host/ may not include "shell/messages.h" (allowed: nothing of the plug-in)'
  'plot/o.cpp|#include "../ui/dlg_bplot1.h"|plot/o.cpp:1: relative include "../ui/dlg_bplot1.h"'
  'ranges/s.inl|#include "ui/dlg_bplot1.h"|ranges/s.inl:1: ranges/ may not include "ui/dlg_bplot1.h"'
  'signs/t.ipp|#include "plot/batch_run.h"|signs/t.ipp:1: signs/ may not include "plot/batch_run.h"'
  'shell/u.hh|#include "ranges/paper.h"|shell/u.hh:1: shell/ may not include "ranges/paper.h"'
  'tools/v.hxx|#include "tklib/frame_list.h"|tools/v.hxx:1: tools/ may not include "tklib/frame_list.h"'
  'plot/w.cc|#include "ui/dlg_bplot2.h"|plot/w.cc:1: plot/ may not include "ui/dlg_bplot2.h"'
  'tklib/x.cxx|#include "app/menu.h"|tklib/x.cxx:1: tklib/ may not include "app/menu.h"'
  'ranges/y.tcc|#include "signs/sign_entity.h"|ranges/y.tcc:1: ranges/ may not include "signs/sign_entity.h"'
  'common/z.inl|#include "ui/dlg_bplot1.h"|common/z.inl:1: common/ is no layer of the plug-in and may include host/ only, not "ui/dlg_bplot1.h"'
  'docs/example.cpp|#include "res/resource.h"|docs/example.cpp:1: docs/ is no layer of the plug-in and may include host/ only, not "res/resource.h"'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  rm -rf "$work/bad"
  cp -r "$work/tree" "$work/bad"
  mkdir -p "$work/bad/$(dirname "$file")"
  printf '%s\n' "$include" >"$work/bad/$file"
  if out=$(bash "$check" "$work/bad" 2>&1); then
    fail "$file: '$include' passed"
  elif [[ $out != *"$expected"* ]]; then
    fail "$file: '$include' gave: $out"
  fi
done

# A new folder cannot pass one layer's headers to another: ranges/ includes common/, which includes
# ui/, and the check names the folder's include.
rm -rf "$work/bad"
cp -r "$work/tree" "$work/bad"
printf '%s\n' '#include "common/pass.h"' >>"$work/bad/ranges/pass.cpp"
mkdir -p "$work/bad/common"
printf '%s\n' '#include "host/base/cstring.h"' '#include "ui/dlg_bplot1.h"' >"$work/bad/common/pass.h"
if out=$(bash "$check" "$work/bad" 2>&1); then
  fail "a new folder passing ui/ to ranges/ passed"
elif [[ $out != *'common/pass.h:2: common/ is no layer of the plug-in'* || $out == *'pass.h:1:'* ]]; then
  fail "a new folder passing ui/ to ranges/ gave: $out"
fi

# All offences of a tree are named in one run.
plant ranges/p.cpp '#include "plot/batch_drivers.h"'
plant signs/q.cpp '#include "ui/dlg_bplot2.h"'
if out=$(bash "$check" "$work/tree" 2>&1); then
  fail "two bad includes passed"
elif [[ $out != *'ranges/p.cpp:1:'* || $out != *'signs/q.cpp:1:'* ]]; then
  fail "not both bad includes named: $out"
fi

[[ $failures -eq 0 ]] && echo "check_layers: all cases as expected"
exit $((failures > 0))
