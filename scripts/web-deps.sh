#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf and SQLite for WebAssembly from Debian's source packages into
# a prefix cached outside the clone, keyed by the packages' versions; prints the prefix.
#   scripts/web-deps.sh            build what is missing, print the prefix on stdout
# The cache is ${TESSARO_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/tessaro-web}/<versions>/.
# Builds started at once take turns on a lock in the cache (the later ones wait, then find the
# prefix made). Each builds in a folder of its own and renames the prefix into place only when it
# is whole, so a prefix that is there is complete, and a killed build leaves none behind.
set -euo pipefail
root="${TESSARO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessaro-web}"
mkdir -p "$root"
# Made absolute before the cd below: a relative setting names a folder of the caller's.
root="$(cd "$root" && pwd)"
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
cache="$root/$key"
prefix="$cache/prefix"
# A prefix only ever appears whole, so one that is there is used without the lock.
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

exec 9>>"$root/.lock"
if ! flock -n 9; then
  echo "web-deps: another build of the libraries holds $root/.lock; waiting for it to end" >&2
  flock 9
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
# What is left here was left by a build that ended early (a killed one's work folder, or a prefix
# built in place without its marker): with the lock held, no build is using it.
mkdir -p "$cache"
rm -rf "$cache"/tmp.* "$cache/src" "$prefix"
work="$(mktemp -d "$cache/tmp.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Everything is installed for the prefix's own path (the pkg-config files and sdl2-config name
# it) under the work folder's copy of that path, which is renamed into place at the end.
stage="$work/stage"
staged="$stage$prefix"
mkdir -p "$staged/lib" "$staged/include"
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
    -DCMAKE_PREFIX_PATH="$staged" -DCMAKE_FIND_ROOT_PATH="$staged" -DBUILD_SHARED_LIBS=OFF "$@" \
    && cmake --build "$bld" -j"$jobs" && DESTDIR="$stage" cmake --install "$bld"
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
sqlite_build() (
  mkdir -p "$work/b-sqlite" && cd "$work/b-sqlite" \
    && "$sq_src/configure" --disable-tcl >/dev/null && make sqlite3.c \
    && emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DQS=0 -c sqlite3.c -o sqlite3.o \
    && emar rcs "$staged/lib/libsqlite3.a" sqlite3.o \
    && cp sqlite3.h sqlite3ext.h "$staged/include/"
)
step "SQLite $sq_v" sqlite_build

# The JSON library is header-only: its Debian headers are copied, not rebuilt.
cp -r /usr/include/nlohmann "$staged/include/"
touch "$staged/.complete"
mv -T "$staged" "$prefix"
echo "$prefix"
