#!/usr/bin/env bash
# Configures and builds one tree out of the source folder. Used by ./run, ./test
# and ./bench. FABLEWICK_BUILD_DIR picks the folder (default build/<type>),
# FABLEWICK_BUILD_TYPE the configuration (default Release), FABLEWICK_CMAKE_ARGS
# extra configure options (e.g. -DFABLEWICK_SANITIZE=ON), FABLEWICK_JOBS the
# number of parallel compile jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=tools/deps.sh
source "$root/tools/deps.sh"
fablewick_install_deps

type="${FABLEWICK_BUILD_TYPE:-Release}"
dir="${FABLEWICK_BUILD_DIR:-$root/build/${type,,}}"
jobs="${FABLEWICK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${FABLEWICK_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$dir" --parallel "$jobs" ${FABLEWICK_TARGETS:+--target $FABLEWICK_TARGETS}
echo "$dir" >"$root/build/.last" 2>/dev/null || true
