#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the main job need, when they are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev fonts-noto-cjk fonts-dejavu-core
  python3 python3-ezdxf python3-openpyxl
  qt6-base-dev libgl-dev qt6-translations-l10n
  libcairo2-dev libjpeg-dev zlib1g-dev libharfbuzz-dev
  libcups2-dev libqpdf-dev libsodium-dev libxlsxwriter-dev
  poppler-utils qpdf valgrind ghostscript
  cups-daemon cups-client
  xvfb xauth xdotool openbox x11-utils imagemagick python3-pil xclip
  xdg-utils
)
"$(dirname "$0")/install-missing.sh" "${packages[@]}"
