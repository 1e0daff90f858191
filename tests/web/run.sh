#!/usr/bin/env bash
# Builds the game for the browser and plays it in Debian's headless Chromium, driven over its
# DevTools protocol by puppeteer-core (from the npm registry, at the version package-lock.json
# pins, kept in the user's cache folder); then reports the build's sizes and its time to the
# first frame. Screenshots and the figures go to build/web-report/.
#
#   tests/web/run.sh [--no-bench]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
bench=true
case "${1:-}" in
  "") ;;
  --no-bench) bench=false ;;
  *) echo "usage: tests/web/run.sh [--no-bench]" >&2; exit 2 ;;
esac

bash tools/web.sh

# Debian's Chromium, and npm for the driver.
bash tools/deps.sh --browser

# The driver only: it never downloads a browser of its own.
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}"
[[ "$cache_root" == /* ]] || cache_root="$HOME/.cache"
modules="$cache_root/tumblebrook/web/node-$(sha256sum tests/web/package-lock.json | cut -c1-16)"
mkdir -p "$(dirname "$modules")"
(
  flock 9
  if [[ ! -f "$modules/.complete" ]]; then
    rm -rf "$modules"
    mkdir -p "$modules"
    cp tests/web/package.json tests/web/package-lock.json "$modules/"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    touch "$modules/.complete"
  fi
) 9>"$(dirname "$modules")/.node.lock"
export NODE_PATH="$modules/node_modules"
export TB_CHROMIUM="${TB_CHROMIUM:-/usr/bin/chromium}"

node tests/web/play.js build/web build/web-report
node tests/web/tabs.js build/web
if $bench; then node tests/web/bench.js build/web build/web-report; fi
