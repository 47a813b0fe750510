# Run by `cmake --install`: writes the menu entry with the program's full path
# under the prefix of this install (which --prefix may change after the build),
# then installs it. The install code sets VANTARIS_DESKTOP_TEMPLATE,
# VANTARIS_DESKTOP_SCRATCH, VANTARIS_INSTALL_BINDIR and VANTARIS_APPLICATIONS_DIR.
set(VANTARIS_INSTALLED_PROGRAM ${CMAKE_INSTALL_PREFIX}/${VANTARIS_INSTALL_BINDIR}/vantaris)
configure_file(${VANTARIS_DESKTOP_TEMPLATE} ${VANTARIS_DESKTOP_SCRATCH}/vantaris.desktop @ONLY)
file(INSTALL ${VANTARIS_DESKTOP_SCRATCH}/vantaris.desktop
     DESTINATION ${CMAKE_INSTALL_PREFIX}/${VANTARIS_APPLICATIONS_DIR})
