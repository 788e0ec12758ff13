#!/usr/bin/env bash
# Installs what the browser build needs, once: Debian's emscripten (with
# node-acorn for its JavaScript optimiser) and the Debian source packages of
# the third-party libraries built for WebAssembly. Sourced by ./web; a second
# run only asks dpkg and looks at build/web-deps/src.
fablewick_web_packages=(emscripten node-acorn nodejs cmake ninja-build python3 dpkg-dev
  libglm-dev nlohmann-json3-dev libstb-dev libtinygltf-dev brotli chromium
  libcurl4-openssl-dev libzip-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  libavutil-dev)
# Source packages of the libraries the desktop build links.
fablewick_web_sources=(libsndfile bullet box2d freetype libpng1.6 zlib simdjson)

fablewick_web_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

fablewick_web_apt_updated=0
fablewick_web_apt_update() {
  [ "$fablewick_web_apt_updated" = 1 ] && return 0
  fablewick_web_sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  fablewick_web_apt_updated=1
}

# A deb-src entry beside each deb one of Debian's archive (same URIs, suites,
# components and key), so apt-get source finds the versions installed.
fablewick_web_deb_src() {
  local list=/etc/apt/sources.list.d/debian.sources
  local out=/etc/apt/sources.list.d/fablewick-src.sources
  [ -f "$out" ] && return 0
  if [ ! -f "$list" ] || ! grep -q '^Types: deb$' "$list"; then
    echo "web: no $list with deb entries; add a deb-src entry for apt-get source" >&2
    return 1
  fi
  sed -e 's/^Types: deb$/Types: deb-src/' "$list" | fablewick_web_sudo tee "$out.tmp" >/dev/null
  fablewick_web_sudo mv "$out.tmp" "$out"
  fablewick_web_apt_updated=0
}

fablewick_web_install_deps() {
  local root="$1"
  local missing=() p
  for p in "${fablewick_web_packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing Debian packages: ${missing[*]}"
    fablewick_web_apt_update
    DEBIAN_FRONTEND=noninteractive fablewick_web_sudo apt-get -o DPkg::Lock::Timeout=600 \
      install -y -qq --no-install-recommends "${missing[@]}"
  fi
  local src="$root/build/web-deps/src"
  mkdir -p "$src"
  local need=()
  for p in "${fablewick_web_sources[@]}"; do
    [ -f "$src/$p.done" ] || need+=("$p")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  fablewick_web_deb_src
  fablewick_web_apt_update
  for p in "${need[@]}"; do
    echo "web: fetching the Debian source of $p"
    rm -rf "$src/$p" && mkdir -p "$src/$p"
    # apt checked the files against the archive's signed lists; dpkg-source's
    # own signature check needs a keyring we do not install, so its words go to a log.
    (cd "$src/$p" && apt-get source -qq -o APT::Sandbox::User=root --download-only "$p" >/dev/null &&
      rm -rf tree && dpkg-source -x ./*.dsc tree >"../$p.log" 2>&1) ||
      { cat "$src/$p.log" 2>/dev/null; echo "web: the source of $p could not be fetched" >&2; return 1; }
    touch "$src/$p.done"
  done
}
