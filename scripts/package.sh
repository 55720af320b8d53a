#!/usr/bin/env bash
# Builds the Debian package tessaro_<version>_<arch>.deb with Debian's own tools, from a copy of
# the source tree, and checks it with lintian (an error fails the build; warnings are shown).
#   scripts/package.sh [--source] [OUT_DIR]
# OUT_DIR defaults to build-package/; the .deb, .changes and .buildinfo land there, the build
# itself in OUT_DIR/src/, which the next run starts afresh. --source also makes the source
# package (.dsc and .tar.xz). The source tree is never written to.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

out=build-package
source=0
while [ $# -gt 0 ]; do
  case "$1" in
    --source) source=1; shift ;;
    -h|--help) sed -n 2,7p "$0"; exit 0 ;;
    -*) echo "usage: $0 [--source] [OUT_DIR]" >&2; exit 2 ;;
    *) out="$1"; shift ;;
  esac
done

bash scripts/install-deps.sh --package

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
cmake_version=$(sed -n 's/^project(tessaro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ "$version" != "$cmake_version" ]; then
  echo "package: debian/changelog is at $version but CMakeLists.txt at $cmake_version; add a changelog entry" >&2
  exit 1
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
# The build runs in a copy named as dpkg-source wants it, made of the files git knows (tracked
# and not ignored, as they stand in the working tree), so nothing of a build folder or of an
# earlier package build gets in. A tree that is not a git checkout is copied without its
# build folders.
src="$out/src/tessaro-$version"
rm -rf "$out/src"
rm -f "$out"/tessaro*.deb "$out"/tessaro*.changes "$out"/tessaro*.buildinfo "$out"/tessaro*.dsc "$out"/tessaro*.tar.*
mkdir -p "$src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -C "$root" --null -T - -cf - | tar -C "$src" -xf -
else
  tar -C "$root" --exclude='./build' --exclude='./build-*' --exclude='./.git' -cf - . | tar -C "$src" -xf -
fi

# The same folder every run, so that ccache (when there is one) finds the compiler's earlier
# work: dpkg-buildflags maps the build's path into the flags.
# debhelper gives the build a home folder of its own, so ccache is told where its cache is;
# a cache that cannot be written (a user without a home) would fail every compile instead.
if [ -d /usr/lib/ccache ] && command -v ccache >/dev/null; then
  cache=${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null || true)}
  if [ -n "$cache" ] && mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ]; then
    export PATH="/usr/lib/ccache:$PATH" CCACHE_DIR="$cache"
  fi
fi
case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac

what=-b
[ "$source" -eq 1 ] && what=
log="$out/build.log"
echo "package: building tessaro $version in $src (log: $log)"
if ! (cd "$src" && dpkg-buildpackage -us -uc $what) >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "package: dpkg-buildpackage failed (the whole log: $log)" >&2
  exit 1
fi

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
changes="tessaro_${version}_${arch}.changes"
# Everything dpkg-buildpackage writes beside the copy (the packages, the debug symbols'
# package, .changes, .buildinfo, and with --source .dsc and .tar.xz) is a file; the copy stays.
find "$out/src" -maxdepth 1 -type f -exec mv -f {} "$out/" \;
deb="$out/tessaro_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "package: no $deb was made" >&2; exit 1; }

# Errors fail the build; warnings and the rest are shown for the maintainer to weigh.
echo "package: lintian"
lintian --fail-on error --info "$out/$changes" || {
  echo "package: lintian found errors in the package" >&2
  exit 1
}
echo "$deb"
