#!/usr/bin/env bash
# Builds the game for the browser and plays it in the three browser engines, each Debian's:
# Chromium and Firefox ESR driven by puppeteer-core (from the npm registry, at the version
# package-lock.json pins, kept in the user's cache folder; it never downloads a browser), and
# WebKitGTK through its own WebDriver with MiniBrowser, under a private Xvfb. Then it reports
# the build's sizes and its time to the first frame in each. Screenshots and the figures go to
# build/web-report/.
#
#   tests/web/run.sh [--no-bench] [--engine chromium|firefox|webkit]...
#
# Every engine runs even when one fails; the script fails when any check failed. TB_XVFB_DISPLAY
# picks the Xvfb display number (default: a free one), TB_WEBDRIVER_PORT WebKit's driver port
# (default: a free one); the game's test servers always take free ports.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
bench=true
engines=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --no-bench) bench=false ;;
    --engine)
      [[ $# -ge 2 && "$2" =~ ^(chromium|firefox|webkit)$ ]] ||
        { echo "usage: tests/web/run.sh [--no-bench] [--engine chromium|firefox|webkit]..." >&2; exit 2; }
      engines+=("$2")
      shift
      ;;
    *) echo "usage: tests/web/run.sh [--no-bench] [--engine chromium|firefox|webkit]..." >&2; exit 2 ;;
  esac
  shift
done
[[ ${#engines[@]} -gt 0 ]] || engines=(chromium firefox webkit)

bash tools/web.sh

# Debian's browsers, WebKit's driver, Xvfb, and npm for the driver of the other two.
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

report=build/web-report
mkdir -p "$report"
failed=()
for engine in "${engines[@]}"; do
  echo "--- $engine" >&2
  node tests/web/play.js build/web "$report" "$engine" || failed+=("$engine")
done
# Two windows of the game at once: Chromium only, whose DevTools open a second window.
if [[ " ${engines[*]} " == *" chromium "* ]]; then
  node tests/web/tabs.js build/web || failed+=("chromium (two windows)")
fi
if $bench; then node tests/web/bench.js build/web "$report" "${engines[@]}"; fi
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "tests/web/run.sh: checks failed in: ${failed[*]}" >&2
  exit 1
fi
