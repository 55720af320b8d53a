#!/usr/bin/env bash
# Builds the browser version of Tessaro into build-web/ (tessaro.html, .js, .wasm, .data, each
# with a .gz copy, and .br where Debian's brotli is installed), and on request serves it on
# this machine with the compressed copies.
#   scripts/web.sh            install what is missing, build the libraries once, build the page
#   scripts/web.sh --serve    the same, then serve build-web/ on http://127.0.0.1:${PORT:-8080}/
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
case "${1:-}" in
  "") ;;
  --serve) serve=1 ;;
  *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh --web
# Emscripten's JavaScript optimiser needs Debian's node-acorn, which a Node.js installed from
# elsewhere does not look for in Debian's module folder.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
prefix="$(bash scripts/web-deps.sh)"
jobs="$(nproc)"; [ "$jobs" -gt 6 ] && jobs=6
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTESSARO_WEB_PREFIX="$prefix" >/dev/null
cmake --build build-web -j"$jobs"
echo "web: built build-web/tessaro.html"

if [ "$serve" -eq 1 ]; then
  port="${PORT:-8080}"
  echo "web: serving on http://127.0.0.1:$port/tessaro.html (Ctrl-C stops)"
  exec python3 scripts/web-serve.py build-web "$port"
fi
