# `cpack -G DEB` in the build folder packs what the install rules install.
set(CPACK_PACKAGE_NAME tesmitrainer)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "typing trainer with a Russian interface")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Pick a training mode, wait out the countdown and type the text: every key is\n"
  "checked, mistakes must be erased, and the speed and the stopwatch run live.\n"
  "Texts, phrases, books, marathons, memorisation sets and exercise courses;\n"
  "points, levels, ranks, medals, a garage of cars and statistics of every race.")
# All four parts of the program's version, not CPack's default of three.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "TesmiTrainer developers <dev@tesmitrainer.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries the program links come from dpkg-shlibdeps. Named here is what
# it loads by itself: Qt's X11 platform plugin, libcurl (with the first FTP
# session), the fonts its windows ask for by family and Qt's own translations,
# which speak Russian in the standard dialogs and buttons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libcurl4, fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation2, qt6-translations-l10n")

include(CPack)
