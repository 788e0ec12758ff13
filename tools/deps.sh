#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, once.
# Sourced by ./run, ./test and ./bench; a second run only asks dpkg.
fablewick_packages=(
  cmake ninja-build g++ clang pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libbox2d-dev
  libopenal-dev libsndfile1-dev libpng-dev libstb-dev libfreetype-dev
  nlohmann-json3-dev libtinygltf-dev libcurl4-openssl-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-pyftpdlib fonts-comic-neue fonts-droid-fallback
  libsimdjson-dev
)

fablewick_install_deps() {
  local missing=()
  local p
  for p in "${fablewick_packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
