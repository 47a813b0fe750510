#!/usr/bin/env bash
# `make test-windows`: the Windows build (`make windows`) under Wine, headless on
# an X server of its own (Xvfb; Wine's OpenGL is the host's Mesa llvmpipe) and
# with SDL's dummy sound driver (Wine has no sound without a sound card): the
# cross-built unit suites through ctest, an offline capture compared with the
# Linux program's, the programs' subsystems and resources (icon, manifest,
# version), the show on a screen scaled to 150% from a folder named outside
# ASCII, the windowed program's lines and exit codes from a script, the live
# show started and ended with Esc, and on a terminal ended with its Ctrl+C.
# The sound server's restart under the playing show is not among them yet: run
# tests/sync/server_restart.py on vantaris.exe by hand (docs/windows.md).
#
# The wineserver is started here, with its output away from ours, and ended
# at the end: one started by a test would keep ctest's output pipe open and
# ctest would wait for it for ever.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win=$root/build-windows
build=$win/cmake
jobs=${JOBS:-2}

"$root/scripts/install-deps.sh" windows
[[ -f $build/bin/vantaris.exe ]] || { echo "test-windows.sh: no Windows build: run 'make windows' first" >&2; exit 1; }
[[ -x $root/build/bin/vantaris ]] || { echo "test-windows.sh: no Linux build: run 'make build' first" >&2; exit 1; }

export WINEPREFIX=$win/wine WINEDEBUG=-all SDL_AUDIODRIVER=dummy
# No Mono or Gecko: Wine would offer to download them in a dialog.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset SDL_VIDEODRIVER

xvfb=
display_file=$(mktemp)
cleanup() {
  wineserver -k 2>/dev/null || true
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -f "$display_file"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
for ((i = 0; i < 300; i++)); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
[[ -s $display_file ]] || { echo "test-windows.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$display_file")

started=$SECONDS
# The wineserver needs its prefix's folder; wine makes the prefix in it.
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit >/dev/null 2>&1 </dev/null
echo "Wine ready in $((SECONDS - started)) s (prefix $WINEPREFIX)"

# The suites' environment is given here, as `make test` gives the desktop's:
# ctest sets only the first variable of a list handed through
# gtest_discover_tests. No dialog may wait for an answer in a test.
#
# Not run here, and said so, because their condition cannot be met under Wine:
# - the GL layer's tests need an OpenGL ES 3 context. Wine 8's WGL makes one
#   (wglCreateContextAttribsARB with the ES2 profile bit gives "OpenGL ES 3.2
#   Mesa 22.3.6") but does not list WGL_EXT_create_context_es2_profile, so
#   SDL 2.26 takes its EGL path instead, and there is no libEGL.dll: "Could not
#   initialize OpenGL / GLES library".
# - one needs two files whose names differ only in case; Wine's drives, as
#   Windows' own, keep one.
not_yet='LayerAgainstDriver|LayerOutsideItsSubset|XfSearchTest.ExactDiskNameWinsOverOneDifferingInCase'
echo "Not run under Wine: ${not_yet//|/, }"
# Now and then a test program under Wine ends at once without running (0.01 s
# and no output at all, once in a whole CI run, for a test that takes 0.35 s
# and passed on every other run): a failed test is run once more, and only one
# that fails twice fails the run.
VANTARIS_NO_DIALOGS=1 ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 -E "$not_yet" \
  --repeat until-pass:2
"$root/tests/windows/capture_matches_linux.sh" "$root/build/bin/vantaris" "$build/bin/vantaris.exe" "$win/capture"
"$root/tests/windows/program_resources.sh" "$win/dist"
"$root/tests/windows/scaled_screen_under_wine.sh" "$win/dist" "$win/scaled" "$win/capture/windows"
"$root/tests/windows/console_lines_under_wine.sh" "$build/bin/vantaris.exe"
"$root/tests/windows/live_show_under_wine.sh" "$build/bin/vantaris.exe"
"$root/tests/windows/console_event_under_wine.sh" "$build/bin/vantaris.exe"
