# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix-threads
# compilers: std::thread needs them). Used by scripts/build-windows.sh for the
# program and for the libraries it builds from Debian's sources; the programs
# this build makes run here under Wine, which CMake puts before every test.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsToolchain.cmake [-DVANTARIS_WINDOWS_DEPS=DIR]
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Libraries and headers come from the cross compiler's own tree and from the
# folder of libraries built for Windows; programs from the build machine.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTARIS_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${VANTARIS_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: the compiler's own runtime (libgcc, libstdc++,
# winpthread) linked in, so nothing but system DLLs is needed beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
