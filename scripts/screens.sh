#!/usr/bin/env bash
# A picture of every screen: scripts/screens.sh [FOLDER] (default build/screens)
# builds what it needs, then opens each screen the program opens by name on an
# offscreen laptop screen (1366x768 less its panels), in Portuguese and in
# English, and writes one PNG a screen and language, the size of the window as
# it opens, with index.html listing them all.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/common.sh
folder="${1:-build/screens}"
truck_install_packages
if [[ ! -f build/CMakeCache.txt ]]; then
  truck_configure build
fi
QT_QPA_PLATFORM=offscreen cmake --build build -j"$(nproc)" --target helper_gallery
mkdir -p "$folder"
./build/helper_gallery "$folder"
echo "Open $folder/index.html"
