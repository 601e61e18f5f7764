# `cpack` in build-windows/: declank-VERSION-windows-x86_64.zip, one folder of that name holding both
# programs, the README and the licences of what the programs carry inside them (the statically linked
# runtime of mingw-w64 and GCC, CLI11, toml++ and nlohmann-json), as Debian ships them.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
foreach(package mingw-w64-x86-64-dev gcc-mingw-w64-x86-64-posix-runtime libcli11-dev libtomlplusplus-dev
                nlohmann-json3-dev)
  install(FILES /usr/share/doc/${package}/copyright DESTINATION licences RENAME ${package}.txt)
endforeach()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME declank)
set(CPACK_PACKAGE_FILE_NAME declank-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
