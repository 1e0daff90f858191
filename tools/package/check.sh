#!/usr/bin/env bash
# Checks a built .deb the way a parent's machine would use it, without installing it as root:
# unpacks it into a temporary root, looks at what it declares and ships, and runs the unpacked
# game from a folder of its own: the scene check, a whole playthrough, and a start with no
# display.
# usage: tools/package/check.sh tumblebrook_<version>_<arch>.deb
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deb="$(realpath "${1:?usage: check.sh FILE.deb}")"
app=com.wexlorin.Tumblebrook

fail() { echo "package check: $*" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
game="$work/root/usr/bin/tumblebrook"

# The dependencies are the Debian packages of the libraries the program links.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libbox2d; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# What desktops look for.
for f in usr/share/tumblebrook/assets/scenes/start.json \
         "usr/share/applications/$app.desktop" "usr/share/metainfo/$app.metainfo.xml" \
         "usr/share/icons/hicolor/scalable/apps/$app.svg"; do
  [[ -f "$work/root/$f" ]] || fail "the package has no $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
  [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
  file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "the ${size}x${size} icon is $(file -b "$icon")"
done
desktop-file-validate "$work/root/usr/share/applications/$app.desktop"
appstreamcli validate --no-net --explain "$work/root/usr/share/metainfo/$app.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --explain "$work/root/usr/share/metainfo/$app.metainfo.xml"

# Run from a folder that has nothing of the game in it, with a home of its own, so only the
# unpacked copy's own location can lead the program to its assets.
mkdir "$work/cwd" "$work/home"
cd "$work/cwd"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache"
"$game" --check >"$work/check.txt" || { cat "$work/check.txt" >&2; fail "--check failed"; }
"$game" --headless --script "$here/playthrough.txt" || fail "the playthrough failed"
for level in 0 1 2 3 4 5 6 7 8; do
  [[ -s "$work/cwd/LEVEL$level.png" ]] || fail "the playthrough's screenshot of LEVEL$level was not written"
done

# With no display the game says so in one line and fails, rather than running unseen.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" >"$work/out.txt" 2>"$work/err.txt" || status=$?
((status != 0)) || fail "a start with no display exited 0"
[[ "$(wc -l <"$work/err.txt")" -eq 1 ]] || { cat "$work/err.txt" >&2; fail "a start with no display printed more than one line"; }
grep -q -- "--headless --script" "$work/err.txt" || fail "the no-display line does not say how to run headless"

echo "package check: $(basename "$deb") unpacks, declares its libraries, and runs from its own folder"
