# shellcheck shell=bash
# Shared by run.sh and test.sh: install the Debian packages the program and its
# tests need, and build the tree. Sourced from the repository root.
# Both functions return non-zero on failure (also when called under "if !").

TRUCK_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n
  libsqlite3-dev libpq-dev libsodium-dev libxlsxwriter-dev libcurl4-openssl-dev
  libgtest-dev fonts-liberation2
  poppler-utils python3-openpyxl python3-aiosmtpd
  postgresql pgbouncer openssl xvfb xauth
)

# Installs whatever in TRUCK_PACKAGES is not installed yet; does nothing (and
# needs no network) when everything is already there.
truck_install_packages() {
  local missing=() p status
  for p in "${TRUCK_PACKAGES[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
    if [[ "$status" != "install ok installed" ]]; then
      missing+=("$p")
    fi
  done
  if [[ ${#missing[@]} -eq 0 ]]; then
    return 0
  fi

  local as_root=()
  if [[ "$(id -u)" -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Install them as root (sudo is not available)." >&2
      return 1
    fi
    as_root=(sudo)
  fi
  echo "Installing missing packages: ${missing[*]}"
  "${as_root[@]}" apt-get update || return 1
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}" || return 1
}

# Configures a build folder (first argument; further arguments go to cmake) as
# build/ is configured; scripts/build-time.sh times a build made this way.
# The build-speed settings (compiler cache, precompiled headers, batched test
# sources, line-table debug information) are in cmake/BuildSpeed.cmake.
truck_configure() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# Configures build/ once, then builds everything. The offscreen platform lets
# the test executables list their tests at build time without a display. The
# compiler cache (when ccache is installed) is in the user's cache folder, so a
# fresh clone on the same machine compiles from it.
truck_build() {
  if [[ ! -f build/CMakeCache.txt ]]; then
    truck_configure build || return 1
  fi
  QT_QPA_PLATFORM=offscreen cmake --build build -j"$(nproc)" || return 1
}
