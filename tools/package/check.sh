#!/usr/bin/env bash
# Checks a built .deb the way Debian and a parent's machine would, without installing it as root:
# Debian's own checkers (lintian on the package, appstreamcli on its AppStream file, pedantic,
# desktop-file-validate on its menu entry) must have nothing to say; then it unpacks it into a
# temporary root, looks at what it declares and ships, and runs the unpacked game from a folder
# of its own: the scene check, a whole playthrough, and a start with no display.
# usage: tools/package/check.sh tumblebrook_<version>_<arch>.deb
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deb="$(realpath "${1:?usage: check.sh FILE.deb}")"
app=com.wexlorin.tumblebrook

fail() { echo "package check: $*" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
game="$work/root/usr/games/tumblebrook"

# lintian: no error, no warning, and no note either (what it cannot know is overridden in the
# package, with the reason). It says it would rather not run as root; that line is no finding.
lintian_out="$(lintian --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)"
[[ -z "$lintian_out" ]] || { echo "$lintian_out" >&2; fail "lintian has something to say about $(basename "$deb")"; }

# The dependencies are the Debian packages of the libraries the program links, and the font's.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libbox2d fonts-dejavu-core; do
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
desktop_out="$(desktop-file-validate "$work/root/usr/share/applications/$app.desktop" 2>&1)" ||
  { echo "$desktop_out" >&2; fail "desktop-file-validate refused the menu entry"; }
[[ -z "$desktop_out" ]] || { echo "$desktop_out" >&2; fail "desktop-file-validate has remarks"; }
# Pedantic: notes and hints count too. The screenshots and the homepage live on the publisher's
# site, which the check does not reach for (--no-net).
metainfo="$work/root/usr/share/metainfo/$app.metainfo.xml"
appstream_out="$(appstreamcli validate --pedantic --no-net --explain "$metainfo" 2>&1)" ||
  { echo "$appstream_out" >&2; fail "appstreamcli refused the AppStream file"; }
[[ "$appstream_out" == "✔ Validation was successful." ]] ||
  { echo "$appstream_out" >&2; fail "appstreamcli has something to say about the AppStream file"; }

# The program is where the games section puts it, with its manual page, and the text font is the
# one fonts-dejavu-core installs (a dependency), not a copy.
[[ -x "$game" ]] || fail "the package has no usr/games/tumblebrook"
[[ -f "$work/root/usr/share/man/man6/tumblebrook.6.gz" ]] || fail "the package has no manual page"
font="$work/root/usr/share/tumblebrook/assets/fonts/default.ttf"
[[ -L "$font" && "$(readlink "$font")" == ../../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf ]] ||
  fail "the text font is not a link to fonts-dejavu-core's DejaVu Sans Bold"
# In the unpacked root the dependency is where dpkg would have put it.
mkdir -p "$work/root/usr/share/fonts/truetype/dejavu"
ln -s /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$work/root/usr/share/fonts/truetype/dejavu/"

# Run from a folder that has nothing of the game in it, with a home of its own, so only the
# unpacked copy's own location can lead the program to its assets.
mkdir "$work/cwd" "$work/home"
cd "$work/cwd"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache"
"$game" --check >"$work/check.txt" || { cat "$work/check.txt" >&2; fail "--check failed"; }
"$game" --headless --script "$here/playthrough.txt" || fail "the playthrough failed"
for level in PARENTS LEVEL0 LEVEL1 LEVEL2 LEVEL3 LEVEL4 LEVEL5 LEVEL6 LEVEL7 LEVEL8; do
  [[ -s "$work/cwd/$level.png" ]] || fail "the playthrough's screenshot of $level was not written"
done

# With no display the game says so in one line and fails, rather than running unseen.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" >"$work/out.txt" 2>"$work/err.txt" || status=$?
((status != 0)) || fail "a start with no display exited 0"
[[ "$(wc -l <"$work/err.txt")" -eq 1 ]] || { cat "$work/err.txt" >&2; fail "a start with no display printed more than one line"; }
grep -q -- "--headless --script" "$work/err.txt" || fail "the no-display line does not say how to run headless"

echo "package check: $(basename "$deb") unpacks, declares its libraries, and runs from its own folder"
