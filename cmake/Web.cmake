# The browser build (emcmake cmake, from scripts/web.sh): the same game libraries, the window
# backend on the browser's frames, and the page. TESSARO_WEB_PREFIX holds SDL2, SDL2_ttf,
# FreeType and SQLite built for WebAssembly from Debian's source packages.
set(TESSARO_WEB_PREFIX "" CACHE PATH "Prefix with the WebAssembly builds of SDL2, SDL2_ttf, FreeType and SQLite")
if(NOT TESSARO_WEB_PREFIX)
  message(FATAL_ERROR "TESSARO_WEB_PREFIX is not set: build with scripts/web.sh")
endif()
set(P ${TESSARO_WEB_PREFIX})

# The page's read-only files sit in its preloaded package under the folders the desktop
# build looks in: the levels in the install's data folder, the fonts where Debian puts them.
set(WEB_DATA_DIR "/tessaro")
set(WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu")

# The prefix's libraries under the names the desktop finds them by, so that the libraries of
# cmake/Libraries.cmake link the same way in both builds.
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${P}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${P}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${P}/include)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${P}/include;${P}/include/SDL2;${P}/include/freetype2"
  INTERFACE_LINK_LIBRARIES "${P}/lib/libSDL2_ttf.a;${P}/lib/libfreetype.a;${P}/lib/libSDL2.a")

# Every library of the page: the headers the toolchain lacks, and the page's optimisation.
include_directories(${CMAKE_SOURCE_DIR}/engine/web/include)
add_compile_options(-O2)
set(TESSARO_INSTALL_DATA "${WEB_DATA_DIR}")
include(cmake/Libraries.cmake)

# The page's own side of the platform: its storage, audio and application services.
tessaro_sources(WEBPLATFORM_SRC engine/web)
add_library(tessaro_web STATIC ${WEBPLATFORM_SRC})
target_link_libraries(tessaro_web PUBLIC tessaro_sdl)

add_executable(tessaro app/web/WebMain.cpp)
set_target_properties(tessaro PROPERTIES SUFFIX ".html")
target_link_libraries(tessaro PRIVATE tessaro_app tessaro_web tessaro_sdl)
target_link_options(tessaro PRIVATE
  -O2
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web
  # Debian's Emscripten 3.1.6 hands the HTML minifier a malformed command line; the page is small.
  -sMINIFY_HTML=0
  # SHELL: keeps the repeated option names, which CMake would otherwise fold into one.
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/engine/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/engine/web/tessaro-tabs.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/engine/web/tessaro-page.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/levels@${WEB_DATA_DIR}/levels"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans.ttf@${WEB_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${WEB_FONT_DIR}/DejaVuSans-Bold.ttf")
set_property(TARGET tessaro APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/web/shell.html ${CMAKE_SOURCE_DIR}/engine/web/tessaro-page.js
  ${CMAKE_SOURCE_DIR}/engine/web/tessaro-tabs.js)

# The icons from the game's own, the manifest and the service worker of an installable page.
find_program(TESSARO_RSVG rsvg-convert REQUIRED)
foreach(size 32 192 512)
  add_custom_command(TARGET tessaro POST_BUILD
    COMMAND ${TESSARO_RSVG} -w ${size} -h ${size} -o ${CMAKE_BINARY_DIR}/icon-${size}.png ${CMAKE_SOURCE_DIR}/data/tessaro.svg)
endforeach()
add_custom_command(TARGET tessaro POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR} -DSRC=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/WebFiles.cmake)
set_property(TARGET tessaro APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/engine/web/tessaro-sw.js.in
  ${CMAKE_SOURCE_DIR}/engine/web/tessaro.webmanifest ${CMAKE_SOURCE_DIR}/data/tessaro.svg)

# Compressed copies beside each file, for a server that sends them with their Content-Encoding
# (scripts/web.sh --serve does). zopfli writes the same gzip format about 5 % smaller than
# gzip -9, which keeps a phone's first download under 2 MB; gzip stands in where it is missing.
find_program(TESSARO_GZIP gzip REQUIRED)
find_program(TESSARO_ZOPFLI zopfli)
find_program(TESSARO_BROTLI brotli)
set(WEB_OUT ${CMAKE_BINARY_DIR})
set(WEB_PACKED tessaro.html tessaro.js tessaro.wasm tessaro.data)
foreach(f ${WEB_PACKED})
  if(TESSARO_ZOPFLI)
    add_custom_command(TARGET tessaro POST_BUILD
      COMMAND ${TESSARO_ZOPFLI} --i5 ${WEB_OUT}/${f})
  else()
    add_custom_command(TARGET tessaro POST_BUILD
      COMMAND ${TESSARO_GZIP} -9 -n -k -f ${WEB_OUT}/${f})
  endif()
  if(TESSARO_BROTLI)
    add_custom_command(TARGET tessaro POST_BUILD
      COMMAND ${TESSARO_BROTLI} -q 11 -k -f ${WEB_OUT}/${f})
  endif()
endforeach()
