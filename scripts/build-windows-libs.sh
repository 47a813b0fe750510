#!/usr/bin/env bash
# Builds the libraries the show links (SDL2, libopenmpt, libjpeg-turbo, libpng,
# FreeType, Dear ImGui) and the test framework (GoogleTest) for 64-bit Windows
# with mingw-w64, as static libraries in build-windows/deps/{include,lib}. The
# sources are Debian's own source packages (scripts/debian-sources.sh);
# GoogleTest's come with Debian's googletest package; zlib is Debian's
# libz-mingw-w64-dev. Only what the show uses is built: no players, examples,
# tests or shared libraries. Everything is kept between builds: a library
# already built is not built again.
#
#   scripts/build-windows-libs.sh [BUILD_WINDOWS_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
win=$(realpath -m "${1:-$root/build-windows}")
src_dir=$win/src
prefix=$win/deps
obj=$win/obj
jobs=${JOBS:-2}
triple=x86_64-w64-mingw32
toolchain=$root/cmake/WindowsToolchain.cmake

source "$root/scripts/debian-sources.sh"
unpack() { debian_sources_unpack "$src_dir" "$1"; }

# A CMake project of a library, configured for Windows, its TARGETs built and
# installed or copied by the caller. Release: no debug information to make.
cmake_windows() {
  local folder=$1 out=$2
  shift 2
  cmake -S "$folder" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DVANTARIS_WINDOWS_DEPS="$prefix" "$@" >/dev/null
}

build_jpeg() {
  [[ -f $prefix/lib/libjpeg.a ]] && return
  local folder
  folder=$(unpack libjpeg-turbo)
  # With its SIMD code, as Debian's own build: the float IDCT the texture
  # loader asks for rounds differently without it.
  cmake_windows "$folder" "$obj/jpeg" -DWITH_SIMD=1 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DWITH_JAVA=0
  cmake --build "$obj/jpeg" -j "$jobs" --target jpeg-static >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$folder/jpeglib.h" "$folder/jmorecfg.h" "$folder/jerror.h" "$obj/jpeg/jconfig.h" "$prefix/include/"
  cp "$obj/jpeg/libjpeg.a" "$prefix/lib/"
}

build_png() {
  [[ -f $prefix/lib/libpng.a ]] && return
  local folder
  folder=$(unpack libpng1.6)
  cmake_windows "$folder" "$obj/png" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR=/usr/$triple/include -DZLIB_LIBRARY=/usr/$triple/lib/libz.a
  cmake --build "$obj/png" -j "$jobs" --target png_static >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$folder/png.h" "$folder/pngconf.h" "$obj/png/pnglibconf.h" "$prefix/include/"
  cp "$obj/png/libpng16.a" "$prefix/lib/libpng.a"
}

# The data-set generator's text: TrueType outlines only.
build_freetype() {
  [[ -f $prefix/lib/libfreetype.a ]] && return
  local folder
  folder=$(unpack freetype)
  cmake_windows "$folder" "$obj/freetype" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$obj/freetype" -j "$jobs" >/dev/null
  cmake --install "$obj/freetype" >/dev/null
}

build_gtest() {
  [[ -f $prefix/lib/libgtest.a ]] && return
  cmake_windows /usr/src/googletest "$obj/googletest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  cmake --build "$obj/googletest" -j "$jobs" >/dev/null
  cmake --install "$obj/googletest" >/dev/null
}

# Video (windows and OpenGL), events, audio (WASAPI, DirectSound, dummy),
# timers and the program's folder; nothing of joysticks, haptics, sensors,
# Direct3D or Vulkan.
build_sdl2() {
  [[ -f $prefix/lib/libSDL2.a ]] && return
  local folder
  folder=$(unpack libsdl2)
  cmake_windows "$folder" "$obj/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_VULKAN=OFF -DSDL_RENDER_D3D=OFF -DSDL_OFFSCREEN=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_DISKAUDIO=OFF
  cmake --build "$obj/sdl2" -j "$jobs" >/dev/null
  cmake --install "$obj/sdl2" >/dev/null
}

# Dear ImGui has no build of its own: its core and the three backends the
# dialogs and the overlay use, in one archive.
build_imgui() {
  [[ -f $prefix/lib/libimgui.a ]] && return
  local folder out=$obj/imgui
  folder=$(unpack imgui)
  mkdir -p "$out" "$prefix/include/imgui/backends"
  local sources=(imgui imgui_draw imgui_tables imgui_widgets imgui_demo
                 backends/imgui_impl_sdl backends/imgui_impl_opengl2 backends/imgui_impl_opengl3)
  local objects=() s
  for s in "${sources[@]}"; do
    $triple-g++-posix -O2 -I"$folder" -I"$prefix/include/SDL2" -c "$folder/$s.cpp" -o "$out/${s//\//_}.o"
    objects+=("$out/${s//\//_}.o")
  done
  $triple-ar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
  cp "$folder"/*.h "$prefix/include/imgui/"
  cp "$folder"/backends/imgui_impl_{sdl,opengl2,opengl3,opengl3_loader}.h "$prefix/include/imgui/backends/"
}

build_openmpt() {
  [[ -f $prefix/lib/libopenmpt.a ]] && return
  local folder
  folder=$(unpack libopenmpt)
  mkdir -p "$obj/openmpt"
  # Only the library, without debug information: no player, no examples,
  # no codecs beyond its own.
  (cd "$obj/openmpt" &&
    CC=$triple-gcc-posix CXX=$triple-g++-posix CFLAGS="-O2" CXXFLAGS="-O2" \
    "$folder/configure" --host=$triple --prefix="$prefix" \
      --disable-shared --enable-static \
      --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
      --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
      --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
      --without-flac >/dev/null &&
    make -j "$jobs" >/dev/null &&
    make install >/dev/null)
}

"$root/scripts/install-deps.sh" windows
debian_sources_fetch "$win/apt" "$src_dir" libsdl2 libopenmpt libjpeg-turbo libpng1.6 freetype imgui
for library in jpeg png freetype gtest sdl2 imgui openmpt; do
  "build_$library"
done
echo "Windows libraries ready in $prefix"
