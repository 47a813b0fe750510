#!/usr/bin/env bash
# `make web`: the show for WebAssembly in build-web/site/ (our page, vantaris.js,
# vantaris.wasm and the data set res.vnt the desktop build made). Installs the
# compiler when missing, builds the Debian libraries once (kept in build-web/),
# then the program with Emscripten's CMake wrapper.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$root/build-web
jobs=${JOBS:-2}
export NODE_PATH=/usr/share/nodejs

"$root/scripts/install-deps.sh" web
[[ -f $root/res.vnt ]] || { echo "build-web.sh: no res.vnt: run 'make build' first" >&2; exit 1; }
JOBS=$jobs "$root/scripts/build-web-libs.sh" "$web"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [[ ! -f $web/cmake/build.ninja ]]; then
  emcmake cmake -S "$root" -B "$web/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVANTARIS_WEB_DEPS="$web/deps" "${launcher[@]}" >/dev/null
fi
cmake --build "$web/cmake" -j "$jobs" --target vantaris

site=$web/site
mkdir -p "$site"
cp "$root"/web/index.html "$root"/web/page.js "$root"/web/page.css "$root"/web/sound.js \
  "$root"/web/sound-worklet.js "$site/"
cp "$web/cmake/bin/vantaris.js" "$web/cmake/bin/vantaris.wasm" "$site/"
cp "$root/res.vnt" "$site/"
echo "The show for browsers is in $site ('make serve-web' serves it on 127.0.0.1)."
