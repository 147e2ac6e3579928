# `cpack -G DEB` in a build folder makes the Debian package orvel_<version>_<arch>.deb of what
# cmake/Install.cmake installs, under /usr.

set(ORVEL_PACKAGE_MAINTAINER "Orvel developers <orvel@orvel.invalid>" CACHE STRING "Maintainer named in the packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvel)
set(CPACK_PACKAGE_CONTACT ${ORVEL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for stand-alone MP3 players")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORVEL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary above this text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvel prepares projects for the Orvel family of stand-alone MP3 players
(Security, Din, Replay and Panel): player parameters, inputs, playlists and
weekly schedules of MP3 files the players can play. It writes a project onto
a player's memory card, reads one back and documents it as HTML reports.
The command `orvel` opens the window; its sub-commands (info, cards,
write-card, read-card) work without one.")
# The shared libraries come from dpkg-shlibdeps; what Qt loads at run time is named here: the
# SQLite driver, the platform plugins, Qt's translations and the GStreamer plugins that play MP3.
find_program(ORVEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORVEL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-translations-l10n, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
