#!/usr/bin/env bash
# `make windows`: the show for 64-bit Windows, cross-built with mingw-w64. The
# libraries come from Debian's sources, built once and kept in build-windows/
# (scripts/build-windows-libs.sh); then the program, its archive tools and the
# unit suites (`make test-windows` runs them under Wine); then build-windows/dist/
# (vantaris.exe, the tools, the data set res.vnt the desktop build made,
# README.txt, LICENSE.txt), zipped as build-windows/vantaris-VERSION-windows-x64.zip.
# Everything is linked statically: the .exe files need no DLL beside them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win=$root/build-windows
build=$win/cmake
jobs=${JOBS:-2}

[[ -f $root/res.vnt ]] || { echo "build-windows.sh: no res.vnt: run 'make build' first" >&2; exit 1; }
[[ -f $root/build/icons/vantaris.ico ]] || { echo "build-windows.sh: no build/icons/vantaris.ico: run 'make build' first" >&2; exit 1; }
JOBS=$jobs "$root/scripts/build-windows-libs.sh" "$win"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WindowsToolchain.cmake" -DVANTARIS_WINDOWS_DEPS="$win/deps" \
    "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=vantaris-$version-windows-x64
dist=$win/dist
rm -rf "$dist"
mkdir -p "$dist"
cp "$build"/bin/{vantaris,xda,pfarc,3dsinfo}.exe "$root/res.vnt" "$dist/"
# Text files as Windows editors expect them: CRLF line ends.
sed 's/$/\r/' "$root/dist/windows-readme.txt" >"$dist/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$dist/LICENSE.txt"
x86_64-w64-mingw32-strip "$dist"/*.exe

# The zip holds one folder of the package's name, so unzipping makes no mess.
rm -rf "$win/zip" "$win/$name.zip"
mkdir -p "$win/zip"
cp -r "$dist" "$win/zip/$name"
(cd "$win/zip" && zip -qr -X "$win/$name.zip" "$name")
rm -rf "$win/zip"
echo "The show for Windows is in $dist and $win/$name.zip"
