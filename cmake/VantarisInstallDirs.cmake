# Where `cmake --install` puts things, after Debian's rules for games: the
# programs in games/, their data in share/games/vantaris/, the manual in
# section 6. The program finds its data from its own folder through the relative
# path between the two, so an install moved elsewhere (DESTDIR, a package
# unpacked anywhere) still finds it; the build tree links its data set into the
# same place beside bin/.
include(GNUInstallDirs)

set(VANTARIS_INSTALL_BINDIR games)
set(VANTARIS_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/vantaris)
set(VANTARIS_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/vantaris)

file(RELATIVE_PATH VANTARIS_DATA_BESIDE_PROGRAM
     /${VANTARIS_INSTALL_BINDIR} /${VANTARIS_INSTALL_DATADIR})
set(VANTARIS_INSTALLED_DATA ${CMAKE_INSTALL_PREFIX}/${VANTARIS_INSTALL_DATADIR})
# The build tree's twin of the installed data folder, where the program in bin/
# looks for it.
cmake_path(APPEND CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VANTARIS_DATA_BESIDE_PROGRAM}
           OUTPUT_VARIABLE VANTARIS_BUILD_DATADIR)
cmake_path(NORMAL_PATH VANTARIS_BUILD_DATADIR)
