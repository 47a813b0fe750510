# The browser build (emcmake cmake ... -DVANTARIS_WEB_DEPS=DIR): the show's rooms
# compiled for WebAssembly against the libraries scripts/build-web-libs.sh made
# from Debian's sources in DIR, and the program `vantaris` as .js + .wasm. No
# tests, tools or packages here: those are the desktop build's.
if(NOT VANTARIS_WEB_DEPS)
  message(FATAL_ERROR "VANTARIS_WEB_DEPS must name the folder of the WebAssembly libraries")
endif()

# The Debian libraries built for WebAssembly, under the names the rooms link.
function(vantaris_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${VANTARIS_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${VANTARIS_WEB_DEPS}/include)
endfunction()
vantaris_web_library(ZLIB::ZLIB libz.a)
vantaris_web_library(JPEG::JPEG libjpeg.a)
vantaris_web_library(PNG::PNG libpng.a)
set_target_properties(PNG::PNG PROPERTIES INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
vantaris_web_library(PkgConfig::OPENMPT libopenmpt.a)
set_target_properties(PkgConfig::OPENMPT PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${VANTARIS_WEB_DEPS}/include"
  INTERFACE_LINK_OPTIONS "-fexceptions")
# WebGL comes with the compiler; the page has one thread.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

include(cmake/VantarisLibrary.cmake)
include(cmake/VantarisInstallDirs.cmake)

foreach(room platform resources base io scene3ds gfx gl11 display stages engine capture app)
  add_subdirectory(src/${room})
endforeach()
