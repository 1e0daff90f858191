#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and test, when any is missing.
# As root it runs apt-get itself; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config ccache
          libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
          libbox2d-dev libtweeny-dev nlohmann-json3-dev libexpat1-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev)
for extra in "$@"; do
  case "$extra" in
    # An X server without a screen; for the window test (tests/window/run.sh) also real X input
    # (xdotool), screen captures (xwd) and Mesa's OpenGL drawn in software (llvmpipe).
    --with-display) packages+=(xvfb xauth xdotool x11-apps libgl1-mesa-dri libglx-mesa0) ;;
    --with-clang) packages+=(clang) ;;
    # Building the .deb (dpkg-shlibdeps reads the program's libraries, which needs file; help2man
    # writes its manual page; it links fonts-dejavu-core's font) and checking it with Debian's
    # own tools (lintian, the desktop entry's and the AppStream file's validators).
    --package)
      packages+=(dpkg-dev file help2man fonts-dejavu-core lintian desktop-file-utils appstream)
      ;;
    # The browser build (tools/web.sh): the compiler, apt-get source's unpacker, the autotools that
    # expat's own build starts with, the icons, the font cut down to the page's letters, and the
    # files compressed for the server to send.
    --web) packages+=(emscripten dpkg-dev python3 librsvg2-bin autoconf automake libtool
                      fonttools brotli) ;;
    # Playing it in the three browser engines (tests/web/run.sh): Chromium, Firefox ESR, and
    # WebKitGTK's WebDriver with its MiniBrowser under Xvfb (dpkg-architecture finds it);
    # Debian's nodejs comes without npm.
    --browser)
      packages+=(chromium firefox-esr webkit2gtk-driver xvfb xauth dpkg-dev)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *) echo "deps.sh: unknown option $extra" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "These Debian packages are missing. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
