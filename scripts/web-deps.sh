#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf and SQLite for WebAssembly from Debian's source packages into
# a prefix cached outside the clone, keyed by the packages' versions; prints the prefix.
#   scripts/web-deps.sh            build what is missing, print the prefix on stdout
# The cache is ${TESSARO_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/tessaro-web}/<versions>/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"; [ "$jobs" -gt 6 ] && jobs=6

# Source versions as apt would fetch them; the cache folder is named after them, so a
# Debian update of one library builds a new prefix instead of mixing old and new.
srcver() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n1; }
sdl_v="$(srcver libsdl2)"; ttf_v="$(srcver libsdl2-ttf)"; ft_v="$(srcver freetype)"; sq_v="$(srcver sqlite3)"
if [ -z "$sdl_v" ] || [ -z "$ttf_v" ] || [ -z "$ft_v" ] || [ -z "$sq_v" ]; then
  echo "web-deps: no source packages known to apt; run scripts/install-deps.sh --web first" >&2
  exit 1
fi
em_v="$(emcc -dumpversion)"
key="em${em_v}-sdl2_${sdl_v}-ttf_${ttf_v}-ft_${ft_v}-sqlite_${sq_v}"
key="${key//[^A-Za-z0-9._+-]/_}"
cache="${TESSARO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessaro-web}/$key"
prefix="$cache/prefix"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log="$cache/build.log"
: >"$log"
echo "web-deps: building the WebAssembly libraries into $prefix (log: $log)" >&2
(cd "$work" && apt-get source -q --download-only libsdl2 libsdl2-ttf freetype sqlite3 >>"$log" 2>&1 \
  && for d in *.dsc; do dpkg-source -x "$d" >>"$log" 2>&1; done) \
  || { echo "web-deps: apt-get source failed (see $log)" >&2; exit 1; }
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1; }

step() { echo "web-deps: $1" >&2; shift; "$@" >>"$log" 2>&1 || { echo "web-deps: failed; see $log" >&2; tail -n 20 "$log" >&2; exit 1; }; }
cm() { # configure, build and install one CMake project into the prefix
  local src="$1" bld="$2"; shift 2
  emcmake cmake -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    && cmake --build "$bld" -j"$jobs" && cmake --install "$bld"
}

step "SDL2 $sdl_v" cm "$(srcdir libsdl2)" "$work/b-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
step "FreeType $ft_v" cm "$(srcdir freetype)" "$work/b-freetype" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
step "SDL2_ttf $ttf_v" cm "$(srcdir libsdl2-ttf)" "$work/b-ttf" \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# SQLite's source tree makes its one-file amalgamation with host tools (tclsh, lemon), so that
# step runs with the host compiler; only the amalgamation is compiled to WebAssembly. The
# browser build has one thread and no loadable extensions, and no write-ahead log: its shared
# memory file has no meaning in the page's file system, and the store falls back to a rollback
# journal, as it does on any file system without shared memory.
sq_src="$(srcdir sqlite3)"
sqlite_build() {
  mkdir -p "$work/b-sqlite" && cd "$work/b-sqlite" \
    && "$sq_src/configure" --disable-tcl >/dev/null && make sqlite3.c \
    && emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DQS=0 -c sqlite3.c -o sqlite3.o \
    && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o \
    && cp sqlite3.h sqlite3ext.h "$prefix/include/"
}
step "SQLite $sq_v" sqlite_build

# The JSON library is header-only: its Debian headers are copied, not rebuilt.
cp -r /usr/include/nlohmann "$prefix/include/"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
