# Run after the page is linked (cmake -P): the sizes of the two big files, which the page's
# loading bar counts over, and the service worker, named after a hash of the files it
# keeps, so that a new build replaces the old one's cache. OUT: the build folder; SRC: the sources.
set(hash "")
foreach(f tessaro.html tessaro.js tessaro.wasm tessaro.data)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hash ${h})
endforeach()
string(SHA256 hash "${hash}")
file(SIZE ${OUT}/tessaro.wasm wasm)
file(SIZE ${OUT}/tessaro.data data)
file(WRITE ${OUT}/tessaro-files.json "{\"tessaro.wasm\": ${wasm}, \"tessaro.data\": ${data}}\n")
string(SUBSTRING ${hash} 0 16 TESSARO_WEB_BUILD)
configure_file(${SRC}/engine/web/tessaro-sw.js.in ${OUT}/tessaro-sw.js @ONLY)
configure_file(${SRC}/engine/web/tessaro.webmanifest ${OUT}/tessaro.webmanifest COPYONLY)
