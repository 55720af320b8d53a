# The game's libraries, one a folder, shared by the desktop and the browser builds. Before this
# file: TESSARO_INSTALL_DATA (and TESSARO_DATA_FROM_BINARY where there is one), and the targets
# SQLite::SQLite3, nlohmann_json::nlohmann_json and PkgConfig::SDL2 (found on the desktop,
# imported from the WebAssembly prefix in a page).

# Files are picked up by glob so that a new class needs only its two files.
function(tessaro_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A folder without sources yet becomes an interface library, so the tree still configures.
macro(tessaro_library name sources)
  if("${sources}" STREQUAL "")
    add_library(${name} INTERFACE)
    set(TESSARO_LINK_KIND INTERFACE)
  else()
    add_library(${name} STATIC ${sources})
    set(TESSARO_LINK_KIND PUBLIC)
  endif()
endmacro()

# Pure board logic: lattice, generators, parsers, solvability. No engine.
tessaro_sources(BOARDLOGIC_SRC board/logic)
tessaro_library(tessaro_boardlogic "${BOARDLOGIC_SRC}")
target_include_directories(tessaro_boardlogic ${TESSARO_LINK_KIND} ${CMAKE_SOURCE_DIR})

# Sound synthesis (pure PCM generation).
tessaro_sources(SYNTH_SRC engine/audio)
tessaro_library(tessaro_synth "${SYNTH_SRC}")
target_include_directories(tessaro_synth ${TESSARO_LINK_KIND} ${CMAKE_SOURCE_DIR})

# The platform layer: scene objects, behaviours, time, routines, tweens, input, store.
tessaro_sources(PLATFORM_SRC platform)
add_library(tessaro_platform STATIC ${PLATFORM_SRC})
target_include_directories(tessaro_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tessaro_platform PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json)
target_compile_definitions(tessaro_platform PUBLIC
  TESSARO_INSTALL_DATA="${TESSARO_INSTALL_DATA}"
  TESSARO_VERSION="${PROJECT_VERSION}")
# The way from the executable to the install's data folder, where a build has install folders.
if(DEFINED TESSARO_DATA_FROM_BINARY)
  target_compile_definitions(tessaro_platform PUBLIC TESSARO_DATA_FROM_BINARY="${TESSARO_DATA_FROM_BINARY}")
endif()

# The game: behaviours and scene content. Never links SDL.
tessaro_sources(GAME_SRC game board/behaviours aids menus persistence rewards services scene)
tessaro_library(tessaro_game "${GAME_SRC}")
target_link_libraries(tessaro_game ${TESSARO_LINK_KIND} tessaro_platform tessaro_boardlogic)
tessaro_game_settings(tessaro_game ${TESSARO_LINK_KIND})

# The SDL2 backend: window, drawing, input, audio.
tessaro_sources(SDL_SRC engine/sdl)
if(EMSCRIPTEN)
  # Reading PNG files is for the desktop's tests only; writing them for its screenshots.
  list(FILTER SDL_SRC EXCLUDE REGEX "/engine/sdl/PngImage\\.cpp$")
endif()
tessaro_library(tessaro_sdl "${SDL_SRC}")
target_link_libraries(tessaro_sdl ${TESSARO_LINK_KIND} tessaro_platform tessaro_synth PkgConfig::SDL2)

# What every main shares: the options, the building of the services, the scripted runner.
# The mains themselves (app/main.cpp, app/web/) are each build's own.
tessaro_sources(APP_SRC app)
list(FILTER APP_SRC EXCLUDE REGEX "/app/(main\\.cpp|web/)")
tessaro_library(tessaro_app "${APP_SRC}")
target_link_libraries(tessaro_app ${TESSARO_LINK_KIND} tessaro_game)
