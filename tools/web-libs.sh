#!/usr/bin/env bash
# Builds one library that the browser build links, with emscripten, static, from a Debian source
# package, into PREFIX:
#
#   tools/web-libs.sh LIBRARY DSC-FILE PREFIX [DEPENDENCY-PREFIX...]
#   tools/web-libs.sh headers PREFIX
#
# LIBRARY is one of SDL2, SDL2_image, SDL2_mixer, zlib, freetype, SDL2_ttf, box2d, expat; DSC-FILE
# the source package as `apt-get source --download-only` left it; the dependency prefixes hold
# libraries it builds against (SDL2 for the SDL2 libraries, zlib for FreeType...). `headers`
# copies the header-only libraries (nlohmann-json, tweeny) from their installed Debian packages.
# tools/web.sh picks the prefixes in the user's cache folder and the versions to try.
#
# Each library is built the way its own build expects, with the options Debian's packaging passes
# where they change the code (expat: DTD support on, as Debian's build has it). On failure the
# first error line of the log is printed as `error: LINE`, so the caller can name it.
#
# Needs EM_CONFIG (a writable emscripten configuration) and NODE_PATH in the environment.
set -euo pipefail

usage() {
  echo "usage: tools/web-libs.sh LIBRARY DSC-FILE PREFIX [DEPENDENCY-PREFIX...]" >&2
  echo "       tools/web-libs.sh headers PREFIX" >&2
  exit 2
}
[[ $# -ge 1 ]] || usage
library="$1"
jobs="${TB_WEB_JOBS:-$(nproc)}"

if [[ "$library" == headers ]]; then
  [[ $# -eq 2 ]] || usage
  prefix="$2"
  # The very files of the installed packages, headers and CMake files, under PREFIX.
  for pkg in nlohmann-json3-dev libtweeny-dev; do
    dpkg-query -L "$pkg" | while read -r f; do
      case "$f" in
        /usr/include/* | /usr/share/cmake/* | /usr/lib/cmake/*)
          [[ -f "$f" ]] && install -D -m 0644 "$f" "$prefix/${f#/usr/}"
          ;;
      esac
    done
  done
  exit 0
fi

[[ $# -ge 3 ]] || usage
dsc="$2"
prefix="$3"
shift 3
deps=("$@")

work="$(mktemp -d "${prefix%/}.work.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$prefix"
log="$work/build.log"

fail() { # the first line of the log that reads as an error, else its last line
  local line
  local pattern
  line=""
  # A compiler's or linker's own error first, then a failed build step, then any error.
  for pattern in '(^|[^A-Za-z])error:' '^FAILED:|\*\*\* ' '(Error|ERROR)'; do
    [[ -n "$line" ]] || line="$(grep -m1 -E "$pattern" "$log" 2>/dev/null || true)"
  done
  [[ -n "$line" ]] || line="$(tail -n 1 "$log" 2>/dev/null || true)"
  line="${line//$work\/src\//}" # paths as in the source package
  echo "error: ${line:-no log}"
  echo "--- the end of the log ---" >&2
  tail -n 30 "$log" >&2 || true
  exit 1
}

dpkg-source -x "$dsc" "$work/src" >"$log" 2>&1 || fail
src="$work/src"

# Found by later builds through the given prefixes only (never the host's own headers and
# libraries).
search="$prefix"
for d in "${deps[@]}"; do search+=";$d"; done

# Static, optimised for size.
cmake_build() { # SOURCE-DIR CMAKE-OPTIONS...
  local dir="$1"
  shift
  emcmake cmake -S "$dir" -B "$work/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$search" \
    -DCMAKE_FIND_ROOT_PATH="$search" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 || fail
  cmake --build "$work/build" -j "$jobs" >>"$log" 2>&1 || fail
  cmake --install "$work/build" >>"$log" 2>&1 || fail
}

case "$library" in
  # Threads would need a cross-origin-isolated page; the game runs on one thread anyway.
  SDL2) cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF ;;
  SDL2_image)
    cmake_build "$src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
      -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
      -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
      -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
      -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
      -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
    ;;
  SDL2_mixer)
    cmake_build "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
      -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
      -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
      -DSDL2MIXER_OPUS=OFF
    ;;
  # The picture cache packs its entries with zlib, and FreeType reads compressed fonts with it
  # (one zlib for both: FreeType's own copy would clash with it). Debian's source lacks the
  # Windows resource that zlib's CMake file names; Debian itself builds it with its configure
  # script, and so does this.
  zlib)
    (cd "$src" && CFLAGS="-Oz -DNDEBUG" emconfigure ./configure --static --prefix="$prefix" &&
      emmake make -j "$jobs" libz.a && emmake make install) >>"$log" 2>&1 || fail
    ;;
  freetype)
    cmake_build "$src" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    ;;
  SDL2_ttf) cmake_build "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
  box2d)
    cmake_build "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
      -DBOX2D_BUILD_DOCS=OFF
    ;;
  # The picture check reads every SVG as XML before it is drawn. Debian builds expat with its
  # configure script, which defines XML_DTD as 1 (Debian's security patches test it with `#if
  # XML_DTD == 1`, which expat's CMake configuration does not satisfy: it defines the name
  # empty), and passes XML_GE=1 for the allocation tracking its patches rely on. The same here:
  # buildconf.sh is expat's own step from configure.ac to a configure script.
  expat)
    (cd "$src/expat" && ./buildconf.sh &&
      CFLAGS="-Oz -DNDEBUG -DXML_GE=1" emconfigure ./configure --host=wasm32-unknown-emscripten \
        --prefix="$prefix" --disable-shared --enable-static --without-docbook --without-xmlwf \
        --without-examples --without-tests &&
      emmake make -j "$jobs" -C lib && emmake make -C lib install) >>"$log" 2>&1 || fail
    ;;
  *)
    echo "tools/web-libs.sh: unknown library $library" >&2
    usage
    ;;
esac
