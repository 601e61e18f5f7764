# The header-only libraries (CLI11, toml++, nlohmann-json) have no mingw-w64 package; the cross build
# takes Debian's headers of just these three, through a folder that holds nothing else (the rest of
# /usr/include is for the host's compiler), and finds each through a package file made here, so that
# the parts' own find_package calls stay as they are.
set(DECLANK_HOST_INCLUDE /usr/include CACHE PATH "Where the host's CLI11, toml++ and nlohmann-json headers are")
set(headers ${CMAKE_BINARY_DIR}/host-headers)
set(packages ${CMAKE_BINARY_DIR}/host-packages)
file(MAKE_DIRECTORY ${headers})

function(declank_host_header_package package target folder)
  if(NOT EXISTS ${DECLANK_HOST_INCLUDE}/${folder})
    message(FATAL_ERROR "${DECLANK_HOST_INCLUDE}/${folder} is missing: install the host's ${package} headers")
  endif()
  file(CREATE_LINK ${DECLANK_HOST_INCLUDE}/${folder} ${headers}/${folder} SYMBOLIC)
  file(WRITE ${packages}/${package}/${package}Config.cmake "\
if(NOT TARGET ${target})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${headers} ${ARGN})
endif()
")
  file(WRITE ${packages}/${package}/${package}ConfigVersion.cmake "\
set(PACKAGE_VERSION_COMPATIBLE TRUE)
")
  set(${package}_DIR ${packages}/${package} CACHE PATH "" FORCE)
endfunction()

declank_host_header_package(CLI11 CLI11::CLI11 CLI)
declank_host_header_package(tomlplusplus tomlplusplus::tomlplusplus toml++)
declank_host_header_package(nlohmann_json nlohmann_json::nlohmann_json nlohmann)
