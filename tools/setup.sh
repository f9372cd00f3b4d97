#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need, then configures and builds a preset.
# Usage: tools/setup.sh PRESET [BUILD_PRESET]   (the build preset defaults to PRESET; "play" builds only what
# tools/play.sh runs)
set -euo pipefail
preset=${1:-release}
build_preset=${2:-$preset}
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config git ccache clang-format clang-tidy
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libzip-dev libsqlite3-dev libssl-dev librecast-dev
  libcairo2-dev libfreetype-dev libjpeg-dev libcpp-httplib-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-color-emoji fonts-noto-cjk fonts-dejavu-core
  xvfb xauth nginx-light
  dpkg-dev desktop-file-utils appstream
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

extra=()
[[ -n "${CI:-}" ]] && extra+=(-DMIRA_WERROR=ON)
cmake --preset "$preset" "${extra[@]}"
cmake --build --preset "$build_preset"
