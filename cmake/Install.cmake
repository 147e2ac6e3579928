# What `cmake --install` puts where (GNU layout under the prefix):
#   bin/                          orvel and orvel-window (orvel starts the window from its own folder)
#   share/orvel/                  the resources: languages, help, templates, pictures, report template,
#                                 source.sql, source.mdb, Analyzer.mp3
#   share/applications/           the desktop entry
#   share/metainfo/               the AppStream metainfo
#   share/icons/hicolor/          the icon, scalable and 16 to 256 pixels
# An installed program finds its resources from its own folder (bin/../share/orvel, whatever the
# prefix) and keeps its settings, logs and projects in the user's folders (src/app/ProgramFolder.h).

include(GNUInstallDirs)

set(ORVEL_INSTALL_RESOURCES_DIR ${CMAKE_INSTALL_DATADIR}/orvel)
file(RELATIVE_PATH ORVEL_INSTALLED_RESOURCES ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/orvel)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/app/ProgramFolder.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ORVEL_INSTALLED_RESOURCES="${ORVEL_INSTALLED_RESOURCES}")

install(TARGETS orvel orvel-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${ORVEL_INSTALL_RESOURCES_DIR})
install(FILES ${ORVEL_SOURCE_DB} DESTINATION ${ORVEL_INSTALL_RESOURCES_DIR})

set(ORVEL_APP_ID org.orvel.Orvel)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${ORVEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${ORVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons are drawn from packaging/icons/orvel.svg by scripts/draw-icons.sh.
set(ORVEL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
find_program(ORVEL_RSVG_CONVERT rsvg-convert)
if(ORVEL_RSVG_CONVERT)
  set(ORVEL_ICON_SIZES 16 22 24 32 48 64 128 256)
  set(ORVEL_ICONS ${ORVEL_ICON_DIR}/hicolor/scalable/apps/${ORVEL_APP_ID}.svg)
  foreach(size IN LISTS ORVEL_ICON_SIZES)
    list(APPEND ORVEL_ICONS ${ORVEL_ICON_DIR}/hicolor/${size}x${size}/apps/${ORVEL_APP_ID}.png)
  endforeach()
  add_custom_command(OUTPUT ${ORVEL_ICONS}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/draw-icons.sh ${ORVEL_ICON_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/draw-icons.sh ${CMAKE_SOURCE_DIR}/packaging/icons/orvel.svg
    COMMENT "Drawing the icons"
    VERBATIM)
  add_custom_target(orvel_icons ALL DEPENDS ${ORVEL_ICONS})
  install(DIRECTORY ${ORVEL_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
else()
  message(WARNING "rsvg-convert not found (apt-get install librsvg2-bin): only the scalable icon is installed")
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/orvel.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ORVEL_APP_ID}.svg)
endif()
