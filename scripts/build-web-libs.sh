#!/usr/bin/env bash
# Builds zlib, libjpeg-turbo (without SIMD: WebAssembly has no x86 assembly),
# libpng (the review's screenshots) and libopenmpt for WebAssembly from Debian's own source packages, into
# build-web/deps/{include,lib}. The sources come with `apt-get source` through a
# sources list of our own under build-web/apt, so the machine's apt
# configuration is never touched (scripts/debian-sources.sh). Everything is kept
# between builds: a library already built is not built again.
#
#   scripts/build-web-libs.sh [BUILD_WEB_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
web=$(realpath -m "${1:-$root/build-web}")
apt_dir=$web/apt
src_dir=$web/src
prefix=$web/deps
jobs=${JOBS:-2}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

source "$root/scripts/debian-sources.sh"
unpack() { debian_sources_unpack "$src_dir" "$1"; }

build_zlib() {
  [[ -f $prefix/lib/libz.a ]] && return
  local folder out
  folder=$(unpack zlib)
  out=$web/obj/zlib
  mkdir -p "$out" "$prefix/lib" "$prefix/include"
  local files=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast
               inflate inftrees trees uncompr zutil)
  local objects=()
  for f in "${files[@]}"; do
    emcc -O2 -DHAVE_UNISTD_H -c "$folder/$f.c" -o "$out/$f.o"
    objects+=("$out/$f.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objects[@]}"
  cp "$folder/zlib.h" "$folder/zconf.h" "$prefix/include/"
}

build_jpeg() {
  [[ -f $prefix/lib/libjpeg.a ]] && return
  local folder
  folder=$(unpack libjpeg-turbo)
  # The type sizes are given: CMake's probe runs a WebAssembly program under
  # node and misreads its answer.
  emcmake cmake -S "$folder" -B "$web/obj/jpeg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DWITH_JAVA=0 \
    -DSIZE_T=4 -DHAVE_SIZE_T=1 -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=1 \
    >/dev/null
  cmake --build "$web/obj/jpeg" -j "$jobs" --target jpeg-static >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$web/obj/jpeg/libjpeg.a" "$prefix/lib/"
  cp "$folder/jpeglib.h" "$folder/jmorecfg.h" "$folder/jerror.h" "$web/obj/jpeg/jconfig.h" \
    "$prefix/include/"
}

build_png() {
  [[ -f $prefix/lib/libpng.a ]] && return
  local folder
  folder=$(unpack libpng1.6)
  emcmake cmake -S "$folder" -B "$web/obj/png" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" >/dev/null
  cmake --build "$web/obj/png" -j "$jobs" --target png_static >/dev/null
  cp "$web/obj/png/libpng16.a" "$prefix/lib/libpng.a"
  cp "$folder/png.h" "$folder/pngconf.h" "$web/obj/png/pnglibconf.h" "$prefix/include/"
}

build_openmpt() {
  [[ -f $prefix/lib/libopenmpt.a ]] && return
  local folder
  folder=$(unpack libopenmpt)
  mkdir -p "$web/obj/openmpt"
  # Only the library: no player, no examples, no codecs beyond its own. The
  # host is any other than the build machine's, so that configure runs none of
  # what it compiles (its autotools do not know WebAssembly by name). It
  # reports damaged modules by C++ exceptions, which WebAssembly builds leave
  # out unless asked.
  (cd "$web/obj/openmpt" &&
    CXXFLAGS="-O2 -fexceptions" LDFLAGS="-fexceptions" \
    emconfigure "$folder/configure" --host=i686-pc-linux-gnu --prefix="$prefix" \
      --disable-shared --enable-static \
      --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
      --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
      --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
      --without-flac >/dev/null &&
    emmake make -j "$jobs" >/dev/null &&
    emmake make install >/dev/null)
}

debian_sources_fetch "$apt_dir" "$src_dir" zlib libjpeg-turbo libpng1.6 libopenmpt
build_zlib
build_jpeg
build_png
build_openmpt
echo "web libraries ready in $prefix"
