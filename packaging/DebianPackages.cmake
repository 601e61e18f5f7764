# The Debian packages that `cpack -G DEB` makes in the build tree, one for each install component:
#   declank      (component cli) the command line, the language server, their manual pages, the bash
#                completion and the commit hooks' definitions; no Qt
#   declank-gui  (component gui) the desktop window, its manual page and desktop file; depends on declank
# Each carries a machine-readable copyright file and a Debian changelog. The libraries each depends on
# come from what its programs link (dpkg-shlibdeps). All the packaging settings live here.
set(DECLANK_DEBIAN_VERSION ${PROJECT_VERSION}-1)
set(CPACK_PACKAGE_CONTACT "The declank developers <declank@example.invalid>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME declank)
# CPack puts this summary in front of every package's description unless it is CPack's own default: so
# it is, and the first line of each description below is its package's synopsis.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(TARGET declank-gui)
  list(APPEND CPACK_COMPONENTS_ALL gui)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME declank)
set(CPACK_DEBIAN_CLI_DESCRIPTION "Z80 assembler source converter: command line and language server
declank rewrites keyword case, number notations, stray dots before
directives, label colons, line comments and a fixed column layout, without
changing what the source assembles to. This package holds the command-line
tool (declank), for scripts, CI and commit hooks, and the language server
(declank-lsp), which formats documents and selections in editors.")
set(CPACK_DEBIAN_GUI_PACKAGE_NAME declank-gui)
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "declank (= ${DECLANK_DEBIAN_VERSION})")
set(CPACK_DEBIAN_GUI_DESCRIPTION "Z80 assembler source converter: desktop window
declank rewrites keyword case, number notations, stray dots before
directives, label colons, line comments and a fixed column layout, without
changing what the source assembles to. This package holds the desktop window
(declank-gui): the input above, its conversion below, converted again at
every keystroke and option click.")

# Each package's documentation folder holds the copyright file and the changelog, compressed as Debian
# wants it (no name or time stamp in the gzip header, so that builds are reproducible).
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${changelog} @ONLY)
execute_process(COMMAND gzip -9nf ${changelog} COMMAND_ERROR_IS_FATAL ANY)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog}.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()

include(CPack)
