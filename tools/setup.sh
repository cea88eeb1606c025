#!/usr/bin/env bash
# Shared by ./play and ./check: installs the Debian packages the game needs when any is missing.
set -euo pipefail

JIANGHU_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libpolyclipping-dev
  fonts-wqy-microhei librsvg2-common
  libgtest-dev libbenchmark-dev
  xvfb xauth
)

jianghu_missing_packages() {
  local missing=()
  for p in "${JIANGHU_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

jianghu_install() {
  local missing
  missing=$(jianghu_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "Some packages are missing. Run this once, then try again:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}

# Parallel jobs: $JIANGHU_JOBS when set (a shared machine), else one per core.
jianghu_jobs() { echo "${JIANGHU_JOBS:-$(nproc 2>/dev/null || echo 4)}"; }
