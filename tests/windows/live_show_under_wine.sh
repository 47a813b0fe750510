#!/usr/bin/env bash
# The Windows program's live show under Wine on an X server, driven as a user
# would: it opens its window "Vantaris Tessary", the software renderer's
# warning is answered with Enter, Esc ends the show, and the exit code is 0.
#   live_show_under_wine.sh PROGRAM.exe
# Run by scripts/test-windows.sh, which provides the X server (DISPLAY) and a
# running wineserver.
set -uo pipefail
source "$(dirname "$0")/../e2e/xvfb_session.sh"

exe=${1:?the Windows program}
command -v xdotool >/dev/null || missing "xdotool is not installed"
[[ -n "${DISPLAY:-}" ]] || missing "no X server (DISPLAY)"
bin=wine
log=$(mktemp)
trap 'stop_program; rm -f "$log"' EXIT

start "$exe" -mode 640x480 -nofs
main=$(wait_window '^Vantaris Tessary$' 120) || fail "no window \"Vantaris Tessary\""
answer_dialogs 5
alive || fail "the program ended before Esc"
end_with_escape "$main"
echo "passed: the live show under Wine started, ended on Esc, exit code 0"
