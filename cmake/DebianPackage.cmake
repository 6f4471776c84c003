# `cpack -G DEB` in the build folder packs what the install rules install, one
# package for each component: the program (tesmitrainer, component "program",
# the default) and its server (tesmi-server, component "server").
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program server)
set(CPACK_PACKAGE_NAME tesmitrainer)
# All four parts of the program's version, not CPack's default of three.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "TesmiTrainer developers <dev@tesmitrainer.invalid>")
# The libraries each part links come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tesmitrainer)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION education)
string(CONCAT CPACK_DEBIAN_PROGRAM_DESCRIPTION
  "typing trainer with a Russian interface\n"
  "Pick a training mode, wait out the countdown and type the text: every key is\n"
  "checked, mistakes must be erased, and the speed and the stopwatch run live.\n"
  "Texts, phrases, books, marathons, memorisation sets and exercise courses;\n"
  "points, levels, ranks, medals, a garage of cars and statistics of every race.")
# Named here is what the program loads by itself: Qt's X11 platform plugin,
# libcurl (with the first FTP session), the fonts its windows ask for by family
# and Qt's own translations, which speak Russian in the standard dialogs and buttons.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libcurl4, fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation2, qt6-translations-l10n")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME tesmi-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
string(CONCAT CPACK_DEBIAN_SERVER_DESCRIPTION
  "online service of the TesmiTrainer typing trainer\n"
  "The top, the chat and the mail of a group of typists, run as a systemd\n"
  "service under its own user, its data in /var/lib/tesmi-server (SQLite) or\n"
  "in a PostgreSQL database shared by several servers. Its settings are\n"
  "/etc/tesmi-server/server.ini; /usr/share/doc/tesmi-server/deploy.md says how\n"
  "to run it for one group or for many.")
# systemd-sysusers makes the service's user when the package is configured.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "systemd")
set(server_control ${PROJECT_SOURCE_DIR}/src/server/install)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${server_control}/postinst ${server_control}/prerm ${server_control}/postrm ${server_control}/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
