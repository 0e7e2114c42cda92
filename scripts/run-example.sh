#!/usr/bin/env bash
# The main job: installs what is missing, builds the host and the plug-in (not the tests), then plots
# every sheet of examples/sample.dxf with the host and the plug-in's generic batch into out/PDF
# (out/ or $QUORLIN_OUT) and lists the files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
out=${QUORLIN_OUT:-$root/out}
"$root/scripts/deps.sh"
"$root/scripts/build.sh" --target quorlin_main_job
mkdir -p "$out"
out=$(cd "$out" && pwd)
"$root/examples/plot-sample.sh" "$build/host/app/quorlin-host" "$build/Quorlin.so" "$out"
echo
echo "Files made in $out/PDF:"
# The plot files are those written after plot-sample.sh copied the drawing there.
while IFS= read -r file; do
  page=""
  if [[ $file == *.pdf ]] && command -v pdfinfo >/dev/null; then
    page=$(pdfinfo "$file" | sed -n 's/^Page size: *//p')
  fi
  printf '  %-10s %8s bytes  %s\n' "$(basename "$file")" "$(stat -c %s "$file")" "$page"
done < <(find "$out/PDF" -maxdepth 1 -newer "$out/sample.dxf" -name '*.pdf' | sort)
