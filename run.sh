#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
source scripts/common.sh

truck_install_packages
truck_build

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found (DISPLAY/WAYLAND_DISPLAY unset); starting under a virtual X server with xvfb-run."
  exec xvfb-run -a ./build/truck "$@"
fi
exec ./build/truck "$@"
