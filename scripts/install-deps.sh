#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the capture need, only
# those that are missing. Runs apt-get directly as root, through sudo otherwise.
#   install-deps.sh          the desktop build's packages
#   install-deps.sh web      the browser build's compiler (and dpkg-source for its libraries)
#   install-deps.sh browser  the browsers its tests drive, and what the page's benchmark needs
#   install-deps.sh windows  the Windows build's cross compilers, nasm, and Wine for its tests
set -euo pipefail

desktop_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libopenmpt-dev libimgui-dev libjpeg62-turbo-dev zlib1g-dev libpng-dev
  libpulse-dev
  libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev assimp-testmodels
  xvfb xauth xdotool ffmpeg
  # the sync test's own sound server, its recorder and its screen reader
  pulseaudio pulseaudio-utils python3 python3-xlib
  x11-apps
  desktop-file-utils lintian man-db dpkg-dev file
  # the benchmarks' peers (never linked by the program) and the profiler
  libstb-dev libglu1-mesa-dev libturbojpeg0-dev lib3ds-dev libassimp-dev linux-perf
  # the fuzz targets' compiler with libFuzzer
  clang libclang-rt-14-dev
)
web_packages=(emscripten node-acorn dpkg-dev python3)
browser_packages=(chromium chromium-driver firefox-esr xvfb python3
  pulseaudio pulseaudio-utils python3-xlib)
windows_packages=(mingw-w64 libz-mingw-w64-dev nasm dpkg-dev wine wine64 zip xvfb xauth xdotool
  # the sound server the program plays into through Wine, its recorder and the screen reader
  pulseaudio pulseaudio-utils python3 python3-xlib)

case "${1:-desktop}" in
  desktop) packages=("${desktop_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  browser) packages=("${browser_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  *) echo "install-deps.sh: unknown group '$1' (desktop, web, browser or windows)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
