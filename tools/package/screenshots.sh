#!/usr/bin/env bash
# Takes the screenshots the AppStream file names (dist/screenshots/*.png) with the game's own
# headless screenshot command, so they always show the game as it is built.
# usage: tools/package/screenshots.sh [PROGRAM]   (default: build/release/tumblebrook)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$(realpath "${1:-$root/build/release/tumblebrook}")"
[[ -x "$program" ]] || { echo "screenshots: no program at $program (build it first)" >&2; exit 2; }
mkdir -p "$root/dist/screenshots"
cd "$root/dist/screenshots"
"$program" --headless --script "$root/tools/package/screenshots.txt"
ls -l "$root/dist/screenshots"
