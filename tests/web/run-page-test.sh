#!/bin/sh
# The browser tests of the web page (page.test.mjs), skipped (77) where there is no page built
# (scripts/run-game web), no chromium, or no driver installed (npm ci in tests/web); with
# RIPEN_WEB_TESTS_REQUIRED=1 (scripts/run-tests) any of those fails the test instead.
here=$(dirname "$0")
root="$here/../.."
missing() {
  if [ -n "$RIPEN_WEB_TESTS_REQUIRED" ]; then
    echo "$1; the browser tests are required here"
    exit 1
  fi
  echo "$1; skipped"
  exit 77
}
[ -f "$root/build/web/page/ripen.wasm" ] || missing "no web build in build/web"
command -v chromium >/dev/null || [ -n "$RIPEN_CHROMIUM" ] || missing "no chromium"
[ -d "$here/node_modules/playwright-core" ] || missing "no playwright-core in tests/web (npm ci there)"
exec node --test --test-concurrency=1 "$here/page.test.mjs"
