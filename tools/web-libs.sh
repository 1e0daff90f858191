#!/usr/bin/env bash
# Builds the libraries the browser build links — SDL2, SDL2_image (PNG and SVG), SDL2_mixer (Ogg
# through its built-in decoder), FreeType with SDL2_ttf, zlib, Box2D and expat — from Debian's source
# packages with emscripten, static, into PREFIX. The header-only libraries (nlohmann-json, tweeny) are
# copied from their installed Debian packages. Called by tools/web.sh, which picks PREFIX in the
# user's cache folder from the package versions, so this runs once per machine and version.
#
#   tools/web-libs.sh PREFIX SOURCES-FOLDER PACKAGE=VERSION...
#
# SOURCES-FOLDER holds the source packages as `apt-get source --download-only` left them.
#
# Needs EM_CONFIG (a writable emscripten configuration) and NODE_PATH in the environment.
set -euo pipefail

if [[ $# -lt 3 ]]; then
  echo "usage: tools/web-libs.sh PREFIX SOURCES-FOLDER PACKAGE=VERSION..." >&2
  exit 2
fi
prefix="$1"
sources="$2"
shift 2
jobs="${TB_WEB_JOBS:-6}"

work="$(mktemp -d "${prefix%/}.work.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$prefix"

for pinned in "$@"; do
  package="${pinned%%=*}"
  version="${pinned#*=}"
  dpkg-source -x "$sources/${package}_${version#*:}.dsc" "$work/$package" >/dev/null 2>&1 ||
    { echo "tools/web-libs.sh: cannot unpack $package $version" >&2; exit 1; }
done

src() { # the unpacked folder of a source package
  [[ -d "$work/$1" ]] || { echo "tools/web-libs.sh: no source for $1" >&2; exit 1; }
  echo "$work/$1"
}

# Static, optimised for size, found by later builds through PREFIX only (never the host's own
# headers and libraries).
build() { # NAME SOURCE-DIR CMAKE-OPTIONS...
  local name="$1" dir="$2"
  shift 2
  echo "web libraries: building $name" >&2
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
    { cat "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -n 60 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >/dev/null
}

# Threads would need a cross-origin-isolated page; the game runs on one thread anyway.
build SDL2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

build SDL2_image "$(src libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

build SDL2_mixer "$(src libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF

# The picture cache packs its entries with zlib, and FreeType reads compressed fonts with it (one
# zlib for both: FreeType's own copy would clash with it). Debian's source lacks the Windows
# resource that zlib's CMake file names, so its own configure script builds the static library.
echo "web libraries: building zlib" >&2
(cd "$(src zlib)" && CFLAGS="-Oz -DNDEBUG" emconfigure ./configure --static --prefix="$prefix" &&
  emmake make -j "$jobs" libz.a && emmake make install) \
  >"$work/zlib.log" 2>&1 || { tail -n 40 "$work/zlib.log" >&2; exit 1; }

build freetype "$(src freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build SDL2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF

build box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# The picture check reads every SVG as XML before it is drawn. Debian's patched source tests
# XML_DTD for 1, which its CMake configuration defines empty: the game's pictures carry no DTD,
# so that part is left out.
build expat "$(src expat)/expat" -DEXPAT_DTD=OFF -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
  -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
  -DEXPAT_BUILD_PKGCONFIG=OFF

# Header-only: the very files of the installed packages, headers and CMake files, under PREFIX.
for pkg in nlohmann-json3-dev libtweeny-dev; do
  dpkg-query -L "$pkg" | while read -r f; do
    case "$f" in
      /usr/include/* | /usr/share/cmake/* | /usr/lib/cmake/*)
        [[ -f "$f" ]] && install -D -m 0644 "$f" "$prefix/${f#/usr/}"
        ;;
    esac
  done
done
echo "web libraries: installed in $prefix" >&2
