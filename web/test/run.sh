#!/usr/bin/env bash
# `make web-test`: plays the browser page in headless Chromium as a phone
# (page-test.mjs, which serves the page folder itself with scripts/web-serve.py, so it
# can take the network away). Pictures go to docs/web/.
#
#   web/test/run.sh [PAGE_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(cd "${1:-$root/build-web/page}" && pwd)
cd "$root/web/test"

# puppeteer-core at the version the lock file names; it never downloads a browser.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi

node page-test.mjs "$folder" "$root/docs/web" "$root/scripts/web-serve.py"
