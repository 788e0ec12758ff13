#!/usr/bin/env bash
# Builds the third-party libraries for WebAssembly from the Debian source
# trees tools/web/deps.sh unpacked under build/web-deps/src, into one prefix,
# build/web-deps/prefix (lib/ and include/). Each library is built once: its
# stamp file names the source version, so a second run costs nothing.
# Header-only libraries (GLM, nlohmann-json, stb, tinygltf) are copied from
# the installed Debian headers: /usr/include itself is never on the path (its
# C library headers are not emscripten's).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
deps="$root/build/web-deps"
src="$deps/src"
prefix="$deps/prefix"
jobs="${FABLEWICK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
mkdir -p "$prefix/include" "$prefix/lib"

# One library: name, then the source subfolder with its CMakeLists, then options.
cmake_lib() {
  local name="$1" sub="$2"
  shift 2
  local tree="$src/$name/tree"
  local version
  version="$(cd "$src/$name" && ls ./*.dsc)"
  local stamp="$deps/$name.built"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version $*" ]; then return 0; fi
  echo "web: building $name for WebAssembly ($version)"
  local b="$deps/build-$name"
  rm -rf "$b"
  emcmake cmake -S "$tree/$sub" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" \
    "$@" >"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  cmake --build "$b" --parallel "$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  rm -rf "$b"
  echo "$version $*" >"$stamp"
}

# zlib: its CMake file wants the Windows resources Debian's source leaves out,
# so its library sources are compiled directly.
zlib_lib() {
  local version stamp="$deps/zlib.built" tree="$src/zlib/tree"
  version="$(cd "$src/zlib" && ls ./*.dsc)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then return 0; fi
  echo "web: building zlib for WebAssembly ($version)"
  local b="$deps/build-zlib" f
  rm -rf "$b" && mkdir -p "$b"
  [ -f "$tree/zconf.h" ] || cp "$tree/zconf.h.in" "$tree/zconf.h" 2>/dev/null || true
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$tree/$f.c" -o "$b/$f.o" &
  done
  wait
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "$b"/*.o
  cp "$tree/zlib.h" "$tree/zconf.h" "$prefix/include/"
  rm -rf "$b"
  echo "$version" >"$stamp"
}
zlib_lib
cmake_lib libpng1.6 . -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_TOOLS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF
# FreeType's gzip support on our zlib (its own copy would clash with it).
cmake_lib freetype . -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib box2d . -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib bullet . -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
  -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF
cmake_lib libsndfile . -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
  -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DBUILD_REGTEST=OFF \
  -DINSTALL_MANPAGES=OFF -DENABLE_PACKAGE_CONFIG=OFF
cmake_lib simdjson . -DSIMDJSON_JUST_LIBRARY=ON -DSIMDJSON_BUILD_STATIC=ON \
  -DSIMDJSON_ENABLE_THREADS=OFF -DSIMDJSON_DEVELOPER_MODE=OFF

# Header-only libraries: copies of the installed Debian headers.
copy_headers() {
  local stamp="$deps/headers.copied" want
  want="$(dpkg-query -W -f '${Version} ' libglm-dev nlohmann-json3-dev libstb-dev libtinygltf-dev)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return 0; fi
  rm -rf "$prefix/include/glm" "$prefix/include/nlohmann" "$prefix/include/stb"
  cp -r /usr/include/glm /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/include/stb "$prefix/include/stb"
  cp /usr/include/tiny_gltf.h "$prefix/include/"
  echo "$want" >"$stamp"
}
copy_headers

# The promotion's libraries are not in the browser build; their Debian headers
# are copied so the loaders compile (and refuse at run time).
copy_promotion_headers() {
  local stamp="$deps/promotion-headers.copied" want d="$prefix/include/promotion"
  local arch=/usr/include/x86_64-linux-gnu
  want="$(dpkg-query -W -f '${Version} ' libcurl4-openssl-dev libzip-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return 0; fi
  rm -rf "$d" && mkdir -p "$d"
  cp -r "$arch/curl" "$arch/libavcodec" "$arch/libavformat" "$arch/libavutil" "$arch/libswresample" \
    "$arch/libswscale" "$d/"
  cp /usr/include/zip.h "$d/"
  cp "$arch/zipconf.h" "$d/" 2>/dev/null || cp /usr/include/zipconf.h "$d/"
  echo "$want" >"$stamp"
}
copy_promotion_headers
