# What `cmake --install` puts where: the game, its levels, and what a desktop needs to list and
# start it (menu entry, icons, software-centre metainfo, manual page).
set(TESSARO_APP_ID "example.tessaro.tessaro")

install(TARGETS tessaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY levels/ DESTINATION ${TESSARO_INSTALL_DATADIR}/levels)

install(FILES data/tessaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${TESSARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/tessaro.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/tessaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Menus and software centres that do not draw SVG icons take PNGs of fixed sizes. They are made
# from the SVG, so that the two never disagree; AUTO makes them when rsvg-convert is there, ON
# (the Debian package) insists on them.
set(TESSARO_PNG_ICONS AUTO CACHE STRING "Make PNG icons from the SVG with rsvg-convert: ON, OFF or AUTO")
set_property(CACHE TESSARO_PNG_ICONS PROPERTY STRINGS ON OFF AUTO)
if(NOT TESSARO_PNG_ICONS STREQUAL "OFF")
  find_program(RSVG_CONVERT rsvg-convert)
  if(NOT RSVG_CONVERT AND TESSARO_PNG_ICONS STREQUAL "ON")
    message(FATAL_ERROR "The PNG icons need rsvg-convert: install it with 'bash scripts/install-deps.sh --package'")
  endif()
  if(RSVG_CONVERT)
    set(icons)
    foreach(size 48 64 128 256)
      set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tessaro.png)
      add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${CMAKE_SOURCE_DIR}/data/tessaro.svg
        DEPENDS ${CMAKE_SOURCE_DIR}/data/tessaro.svg
        COMMENT "Drawing the ${size} px icon")
      install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
      list(APPEND icons ${png})
    endforeach()
    add_custom_target(tessaro_icons ALL DEPENDS ${icons})
  else()
    message(STATUS "rsvg-convert not found: the install has the SVG icon only")
  endif()
endif()
