# The Windows build (cmake -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsToolchain.cmake
# -DVANTARIS_WINDOWS_DEPS=DIR; `make windows` runs it): the show's rooms, the
# program, the archive tools and the unit suites cross-built with mingw-w64
# against the static libraries scripts/build-windows-libs.sh made from Debian's
# sources in DIR. No benchmarks, fuzz targets, data generator or package: those
# are the desktop build's. The unit suites run under Wine (`make test-windows`).
if(NOT VANTARIS_WINDOWS_DEPS)
  message(FATAL_ERROR "VANTARIS_WINDOWS_DEPS must name the folder of the Windows libraries")
endif()

# The Debian libraries built for Windows, under the names the rooms link, with
# the system libraries each static library needs.
function(vantaris_windows_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${VANTARIS_WINDOWS_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${VANTARIS_WINDOWS_DEPS}/include;${ARGN}")
endfunction()
# zlib is Debian's libz-mingw-w64-dev, in the cross compiler's own tree.
add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION /usr/x86_64-w64-mingw32/lib/libz.a)
vantaris_windows_library(JPEG::JPEG libjpeg.a)
vantaris_windows_library(PNG::PNG libpng.a)
set_target_properties(PNG::PNG PROPERTIES INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
vantaris_windows_library(PkgConfig::FREETYPE libfreetype.a ${VANTARIS_WINDOWS_DEPS}/include/freetype2)
vantaris_windows_library(PkgConfig::SDL2 libSDL2.a ${VANTARIS_WINDOWS_DEPS}/include/SDL2)
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES
  "setupapi;winmm;imm32;version;ole32;oleaut32;uuid;gdi32;user32;shell32;advapi32")
vantaris_windows_library(PkgConfig::OPENMPT libopenmpt.a)
# Dear ImGui's OpenGL 3 backend loads its entry points itself.
vantaris_windows_library(PkgConfig::IMGUI libimgui.a ${VANTARIS_WINDOWS_DEPS}/include/imgui)
set_target_properties(PkgConfig::IMGUI PROPERTIES INTERFACE_LINK_LIBRARIES "PkgConfig::SDL2;opengl32")
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
set_target_properties(OpenGL::GL PROPERTIES INTERFACE_LINK_LIBRARIES opengl32)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

# <cmath>'s M_PI in strict C++20; -O2 as the desktop build (GCC 12's -O3 also
# warns falsely about std::string's copies).
add_compile_definitions(_USE_MATH_DEFINES)
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

include(CTest)
include(GoogleTest)
include(cmake/VantarisLibrary.cmake)
# Everything lies beside vantaris.exe: the data set is res.vnt (or res\) there;
# no folder outside the one it was unzipped to is installed data.
set(VANTARIS_DATA_BESIDE_PROGRAM .)
set(VANTARIS_INSTALLED_DATA "")

foreach(room platform resources base io scene3ds gfx gl11 display stages engine capture app)
  add_subdirectory(src/${room})
endforeach()
add_library(vantaris_all INTERFACE)
target_link_libraries(vantaris_all INTERFACE
  vantaris_app vantaris_capture vantaris_engine vantaris_stages vantaris_display vantaris_gl11 vantaris_gfx
  vantaris_scene3ds vantaris_io vantaris_base vantaris_resources vantaris_platform)

# The tools a user of the show has a use for, and the suites that run under Wine.
set(VANTARIS_TOOL_FOLDERS xda pfarc 3dsinfo picture-compare)
set(VANTARIS_TEST_SUITES base io scene3ds gfx gl11 display stages engine capture app platform resources windows)
# POSIX programs (sh, sleep) as children and the data places of a POSIX install
# (tests/windows/ has Windows' own); the heap given back is glibc's, measured
# in /proc.
set(VANTARIS_TEST_LEFT_OUT platform/pipe_process_test.cpp io/data_places_posix_test.cpp
    platform/freed_memory_test.cpp)
set(VANTARIS_TEST_ENV "SDL_AUDIODRIVER=dummy;VANTARIS_NO_DIALOGS=1;WINEDEBUG=-all")
add_subdirectory(tools)
add_subdirectory(tests)

# Every program carries the manifest and its version, description and copyright
# (src/platform/windows/program.rc.in, filled in for each), the show its icon
# too, drawn by the desktop build (`make windows` needs it). The copyright and
# the licence's name come from LICENSE, the version from project().
enable_language(RC)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines LIMIT_COUNT 3)
list(GET licence_lines 0 VANTARIS_LICENCE)
list(FILTER licence_lines INCLUDE REGEX "^Copyright ")
list(GET licence_lines 0 VANTARIS_COPYRIGHT)
string(REGEX REPLACE "^Copyright \\([cC]\\) [0-9, -]+ " "" VANTARIS_AUTHORS "${VANTARIS_COPYRIGHT}")
set(VANTARIS_FILE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," VANTARIS_VERSION_COMMAS ${VANTARIS_FILE_VERSION})
set(VANTARIS_MANIFEST ${CMAKE_BINARY_DIR}/program-resources/program.manifest)
configure_file(${PROJECT_SOURCE_DIR}/src/platform/windows/program.manifest.in ${VANTARIS_MANIFEST} @ONLY)
function(vantaris_program_resources program description)
  set(VANTARIS_PROGRAM ${program})
  set(VANTARIS_DESCRIPTION ${description})
  set(rc ${CMAKE_BINARY_DIR}/program-resources/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/src/platform/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} TARGET_DIRECTORY ${program} PROPERTIES OBJECT_DEPENDS ${VANTARIS_MANIFEST})
  target_sources(${program} PRIVATE ${rc})
endfunction()
vantaris_program_resources(vantaris "Vantaris Tessary")
vantaris_program_resources(xda "Vantaris XDA archive tool")
vantaris_program_resources(pfarc "Vantaris music container tool")
vantaris_program_resources(3dsinfo "Vantaris 3D Studio scene reader")
vantaris_program_resources(picture-compare "Vantaris capture picture comparer")
set(VANTARIS_DESKTOP_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH "the desktop build, whose vantaris_icons drew icons/vantaris.ico")
set(show_resources ${PROJECT_SOURCE_DIR}/src/platform/windows/vantaris.rc)
set_source_files_properties(${show_resources} TARGET_DIRECTORY vantaris PROPERTIES
  INCLUDE_DIRECTORIES ${VANTARIS_DESKTOP_BUILD}/icons
  OBJECT_DEPENDS ${VANTARIS_DESKTOP_BUILD}/icons/vantaris.ico)
target_sources(vantaris PRIVATE ${show_resources})
# The show is a windowed program: a double-click opens no console window. From a
# console it still writes its lines there (platform::UseStartingConsole); the
# tools stay console programs.
set_target_properties(vantaris PROPERTIES WIN32_EXECUTABLE ON)

# The data set the desktop build made, beside the program as in the zip.
add_custom_command(
  OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/res.vnt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res.vnt ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/res.vnt
  DEPENDS ${PROJECT_SOURCE_DIR}/res.vnt
  VERBATIM)
add_custom_target(dataset ALL DEPENDS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/res.vnt)
