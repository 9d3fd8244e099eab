#!/usr/bin/env bash
# `make web-test`: serves the browser build on a free local port and plays it in
# headless Chromium as a phone (page-test.mjs). Pictures go to docs/web/.
#
#   web/test/run.sh [BUILD_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-web}" && pwd)
cd "$root/web/test"

# puppeteer-core at the version the lock file names; it never downloads a browser.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi

log=$(mktemp)
SLOWFIRE_SERVE_QUIET=1 python3 "$root/scripts/web-serve.py" "$build" --port 0 --bind 127.0.0.1 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do
  grep -q "^Serving" "$log" && break
  sleep 0.1
done
port=$(sed -n 's/^Serving .* on port \([0-9]*\)\./\1/p' "$log")
[ -n "$port" ] || { cat "$log" >&2; exit 1; }

node page-test.mjs "http://127.0.0.1:$port/" "$root/docs/web"
