#!/bin/sh
# The browser tests of the web page (page.test.mjs), skipped (77) where there is no page built
# (scripts/run-game web), no chromium, or no driver installed (npm ci in tests/web).
here=$(dirname "$0")
root="$here/../.."
[ -f "$root/build/web/page/ripen.wasm" ] || { echo "no web build in build/web; skipped"; exit 77; }
command -v chromium >/dev/null || [ -n "$RIPEN_CHROMIUM" ] || { echo "no chromium; skipped"; exit 77; }
[ -d "$here/node_modules/playwright-core" ] || { echo "no playwright-core in tests/web (npm ci there); skipped"; exit 77; }
exec node --test --test-concurrency=1 "$here/page.test.mjs"
