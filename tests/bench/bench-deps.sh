#!/usr/bin/env bash
# Installs the Debian packages the benchmarks need beyond scripts/deps.sh (never installed by CI):
# /usr/bin/time for whole-process times and peak memory, and matplotlib for ezdxf's drawing add-on.
set -euo pipefail
packages=(time python3-ezdxf python3-matplotlib)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
