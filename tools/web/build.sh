#!/usr/bin/env bash
# Builds the browser version into build/web/ (index.html at its root, servable
# by any static server as it is). Installs what it needs the first time
# (tools/web/deps.sh), builds the third-party libraries once
# (tools/web/build-deps.sh), then the game with emscripten in build/web-build.
# FABLEWICK_JOBS: parallel compile jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=tools/web/deps.sh
source "$root/tools/web/deps.sh"
fablewick_web_install_deps "$root"
# emscripten's JavaScript optimiser finds Debian's acorn here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
"$root/tools/web/build-deps.sh"

jobs="${FABLEWICK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
dir="$root/build/web-build"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFABLEWICK_TESTS=OFF -DFABLEWICK_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --parallel "$jobs" --target fablewick

# The site: the page's own files, the program, its content pack, the later fonts.
site="$root/build/web"
next="$root/build/web.next"
rm -rf "$next"
mkdir -p "$next/fonts"
(cd "$root/site" && find . -type f ! -name pre.js ! -name '*.md' -print0 |
  xargs -0 -I{} cp --parents {} "$next/")
cp "$dir/app/fablewick.js" "$dir/app/fablewick.wasm" "$dir/app/fablewick.data" "$next/"
# Fonts only some languages need, fetched on their own (site/pre.js).
cp "$root/content/fonts/DroidSansFallbackFull.ttf" "$root/content/fonts/DejaVuSans.ttf" "$next/fonts/"
# The service worker learns the site's files and version: installable, offline.
python3 "$root/tools/web_app.py" "$next"
rm -rf "$site"
mv "$next" "$site"
echo "web: the site is in $site"
