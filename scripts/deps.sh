#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the main job need, when they are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev fonts-noto-cjk fonts-dejavu-core
  python3 python3-ezdxf python3-openpyxl
  qt6-base-dev libgl-dev
  libcairo2-dev libjpeg-dev zlib1g-dev libharfbuzz-dev
  libcups2-dev libqpdf-dev libsodium-dev libxlsxwriter-dev
  poppler-utils qpdf valgrind
  cups-daemon cups-client
  xvfb xauth xdotool openbox x11-utils imagemagick python3-pil
)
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
