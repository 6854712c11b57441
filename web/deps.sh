#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2 and its image/font/sound/drawing add-ons, zlib,
# libpng, FreeType, Box2D, fmt, spdlog, nlohmann-json, CLI11) from Debian's source packages with
# emscripten, into one static prefix. The prefix lives outside the clone, keyed by the package versions,
# the compiler and this script, so that later runs (and CI on the same machine) only reuse it.
# Prints the prefix's path as its last line.
#
# apt reads the project's own sources file through -o options: the machine's apt set-up is untouched.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${TIDY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tidyrooms-web}"
jobs="${JOBS:-5}"
packages=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer libsdl2-gfx box2d fmtlib spdlog
          nlohmann-json3 cli11)

mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/src"
apt_opts=(-q -o "Dir::Etc::SourceList=$here/debian-sources.list" -o Dir::Etc::SourceParts=-
          -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt" -o Dir::Etc::Preferences=-
          -o Dir::Etc::PreferencesParts=-)
# As root apt downloads as its own unprivileged user, who cannot write into root's cache.
[ "$(id -u)" = 0 ] && apt_opts+=(-o APT::Sandbox::User=root)

log() { echo "web deps: $*" >&2; }

if ! apt-get "${apt_opts[@]}" update >"$cache/apt/update.log" 2>&1; then
    # Offline: an earlier prefix will do.
    latest=$(ls -dt "$cache"/prefix-*/.done 2>/dev/null | head -n1 || true)
    if [ -n "$latest" ]; then log "cannot refresh Debian's source lists, using $(dirname "$latest")"; dirname "$latest"; exit 0; fi
    cat "$cache/apt/update.log" >&2
    log "cannot reach Debian's source lists and nothing is cached in $cache"; exit 1
fi

# The .dsc names carry the versions apt would fetch now.
dscs=$(apt-get "${apt_opts[@]}" source --print-uris "${packages[@]}" 2>/dev/null | grep -o "[^ ]*\.dsc " | sort)
[ -n "$dscs" ] || { log "apt found none of: ${packages[*]}"; exit 1; }
key=$( { echo "$dscs"; emcc --version | sed -n 1p; cat "$0"; } | sha256sum | cut -c1-16)
prefix="$cache/prefix-$key"
if [ -f "$prefix/.done" ]; then log "using $prefix"; echo "$prefix"; exit 0; fi

log "building into $prefix (once for these versions)"
mkdir -p "$prefix"
# One package at a time: a mirror may lack a Debian packaging file that this build never reads, so
# what counts is that the upstream tarball arrived and matches the hash in Debian's signed index.
for p in "${packages[@]}"; do
    (cd "$cache/src" && apt-get "${apt_opts[@]}" source --download-only "$p" >"$cache/apt/source-$p.log" 2>&1) || true
    apt-get "${apt_opts[@]}" source --print-uris "$p" 2>/dev/null | grep "\.orig\.tar\." | grep -v "\.asc " |
        grep -v -- "-ft2d" | while read -r _ file _ hash; do
            echo "${hash#SHA256:}  $cache/src/$file" | sha256sum -c --quiet - >&2 ||
                { cat "$cache/apt/source-$p.log" >&2; log "no good upstream tarball for $p"; exit 1; }
        done
done

# Unpacks a package's upstream tarball into work/<package> and enters it.
unpack() {
    local tarball
    [ -f "$prefix/.built-$1" ] && exit 0   # built by an interrupted earlier run
    tarball=$(ls "$cache/src/$1"_*.orig.tar.[gbx]z* | sort -V | tail -n1)
    rm -rf "$cache/work/$1"
    mkdir -p "$cache/work/$1"
    tar -xf "$tarball" -C "$cache/work/$1" --strip-components=1
    cd "$cache/work/$1"
}

export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export CFLAGS="-O2" CXXFLAGS="-O2"
# emcc links through a node script that needs Debian's node-acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cm() {
    emcmake cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >&2 &&
        cmake --build build -j"$jobs" >&2 && cmake --install build >&2
}

( log zlib; unpack zlib   # its CMake build wants a file the Debian tarball drops; configure works
  emconfigure ./configure --static --prefix="$prefix" >&2 && emmake make -j"$jobs" libz.a >&2 && emmake make install >&2 && touch "$prefix/.built-zlib" )
( log libpng; unpack libpng1.6
  cm -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" -DM_LIBRARY= && touch "$prefix/.built-libpng1.6" )
( log freetype; unpack freetype   # its header checks fail under emscripten
  cm -DHAVE_UNISTD_H=1 -DHAVE_FCNTL_H=1 -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
     -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" && touch "$prefix/.built-freetype" )
( log SDL2; unpack libsdl2
  cm -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF && touch "$prefix/.built-libsdl2" )
( log SDL2_image; unpack libsdl2-image
  cm -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
     -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
     -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
     -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
     -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DZLIB_ROOT="$prefix" && touch "$prefix/.built-libsdl2-image" )
( log SDL2_ttf; unpack libsdl2-ttf
  cm -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DZLIB_ROOT="$prefix" && touch "$prefix/.built-libsdl2-ttf" )
( log SDL2_mixer; unpack libsdl2-mixer   # the game's sounds are WAV
  cm -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
     -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
     -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON && touch "$prefix/.built-libsdl2-mixer" )
( log SDL2_gfx; unpack libsdl2-gfx   # no CMake build: the four sources into one archive
  for f in SDL2_framerate SDL2_gfxPrimitives SDL2_imageFilter SDL2_rotozoom; do
      emcc -O2 -I"$prefix/include/SDL2" -c "$f.c" -o "$f.o" || exit 1
  done
  emar rcs "$prefix/lib/libSDL2_gfx.a" ./*.o &&
  cp SDL2_framerate.h SDL2_gfxPrimitives.h SDL2_gfxPrimitives_font.h SDL2_imageFilter.h SDL2_rotozoom.h \
     "$prefix/include/SDL2/" && touch "$prefix/.built-libsdl2-gfx" )
( log box2d; unpack box2d
  cm -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF && touch "$prefix/.built-box2d" )
( log fmt; unpack fmtlib
  cm -DFMT_DOC=OFF -DFMT_TEST=OFF && touch "$prefix/.built-fmtlib" )
( log spdlog; unpack spdlog
  cm -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF && touch "$prefix/.built-spdlog" )
( log nlohmann-json; unpack nlohmann-json3
  cm -DJSON_BuildTests=OFF && touch "$prefix/.built-nlohmann-json3" )
( log CLI11; unpack cli11
  cm -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF && touch "$prefix/.built-cli11" )

rm -rf "$cache/work"
touch "$prefix/.done"
log "done: $prefix"
echo "$prefix"
