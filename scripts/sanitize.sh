#!/usr/bin/env bash
# The program and the unit tests of every room built with AddressSanitizer
# (leak checking included) and UBSan in build-sanitize/, then the unit tests and
# a short capture of the whole show (160x120, 5 pictures a second) run under
# them. Any report fails the run. Needs the data set in res/ (`make test` or
# `make` makes it). Only the targets this run needs are built.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SANITIZE_BUILD_DIR:-build-sanitize}
rooms=(base io scene3ds gfx display stages engine capture app platform resources)
suites=("${rooms[@]/#/test_}")

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTARIS_SANITIZE=ON
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target vantaris "${suites[@]}"

# The graphics driver keeps a few allocations of its own until the process
# ends; only those are forgiven. It is unloaded before the leak check, which
# could then not name it: loading it from the start keeps it to the end.
libs=/usr/lib/$(gcc -print-multiarch)
preload="$(gcc -print-file-name=libasan.so) $libs/dri/swrast_dri.so $libs/libEGL_mesa.so.0"
sanitized() { LD_PRELOAD="$preload" "$@"; }
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize-leaks.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Tests of glibc's allocator itself: under the sanitizer malloc is its own, and
# what they measure does not happen there. They run in `make test`.
kAllocatorTests='FreedMemory.*'

echo "Not run sanitized (the sanitizer has its own malloc): $kAllocatorTests"
failed=()
for suite in "${suites[@]}"; do
  echo "== $suite (sanitized)"
  sanitized "$build/bin/$suite" --gtest_brief=1 --gtest_filter="-$kAllocatorTests" || failed+=("$suite")
done

echo "== the whole show captured (sanitized)"
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
sanitized "$build/bin/vantaris" -rootpath res -capture "$frames/show" -mode 160x120 -fps 5 || failed+=(capture)

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "sanitized run failed: ${failed[*]}"
  exit 1
fi
echo "sanitized run: ${#suites[@]} suites and the capture passed"
