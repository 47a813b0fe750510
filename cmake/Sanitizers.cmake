# Instrumented builds. Both apply to every target of the build directory, the
# room libraries included, so that a bad access deep inside a reader is seen and
# a fuzzer's coverage covers the code it feeds.
#   VANTARIS_SANITIZE:  AddressSanitizer (with leak checking) and UBSan; any report
#                       ends the program with an error.
#   VANTARIS_LIBFUZZER: the same sanitizers plus libFuzzer's coverage (clang only);
#                       the fuzz targets add the libFuzzer main themselves.
option(VANTARIS_SANITIZE "Build everything with AddressSanitizer and UBSan" OFF)
option(VANTARIS_LIBFUZZER "Build everything for libFuzzer (clang only)" OFF)

if(VANTARIS_SANITIZE OR VANTARIS_LIBFUZZER)
  set(vantaris_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
                          -fno-omit-frame-pointer)
  add_compile_options(${vantaris_sanitizers} $<$<CONFIG:Debug>:-O1>)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VANTARIS_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VANTARIS_LIBFUZZER needs clang (CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
