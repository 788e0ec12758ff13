#!/usr/bin/env bash
# The browser test, as ./test runs it: builds the site with ./web (which
# installs its toolchain: emscripten, node, chromium), then plays it in
# headless Chromium (tests/web/browser_test.mjs). Skipped, with one line
# saying why, only where that toolchain cannot be installed; any other
# failure fails. Screenshots go to build/web-test/.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
log="$root/build/web-test/build.log"
mkdir -p "$root/build/web-test"
if ! "$root/web" >"$log" 2>&1; then
  for tool in emcc node chromium; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: the browser test needs $tool, which could not be installed here ($log)"
      exit 77
    fi
  done
  tail -30 "$log"
  echo "the web build failed (whole log: $log)"
  exit 1
fi
exec node "$root/tests/web/browser_test.mjs" "$root/build/web" --shots "$root/build/web-test"
