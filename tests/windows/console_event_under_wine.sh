#!/usr/bin/env bash
# The show started from a console ends cleanly on that console's Ctrl+C. Under
# Wine a program started on a terminal has a console, and the terminal's Ctrl+C
# (SIGINT) reaches it as the console's CTRL_C_EVENT: the live show is started on
# a terminal of its own (script), opens its window, gets the Ctrl+C and must end
# with exit code 0, as on Esc (a process Windows ended for the event would give
# 0xC000013A). Ctrl+C comes to the show through the C runtime's SIGINT, which
# SDL turns into its quit event; the show's own console handler
# (platform/windows/session.cpp) answers Ctrl+Break and the console's closing,
# which cannot be sent from here.
#   console_event_under_wine.sh PROGRAM.exe
# Run by scripts/test-windows.sh, which provides the X server (DISPLAY) and a
# running wineserver.
set -uo pipefail
source "$(dirname "$0")/../e2e/xvfb_session.sh"

exe=${1:?the Windows program}
command -v xdotool >/dev/null || missing "xdotool is not installed"
command -v script >/dev/null || missing "script (util-linux) is not installed"
[[ -n "${DISPLAY:-}" ]] || missing "no X server (DISPLAY)"
# The software renderer's warning is the live show test's to answer.
export VANTARIS_NO_DIALOGS=1
log=$(mktemp)
trap 'stop_program; rm -f "$log"' EXIT

# script runs the command on a new terminal and ends with its exit code.
script -qec "wine $(printf '%q' "$exe") -mode 640x480 -nofs" /dev/null >"$log" 2>&1 &
pid=$!
wait_window '^Vantaris Tessary$' 120 >/dev/null || fail "no window \"Vantaris Tessary\""
show=$(pgrep -P "$pid" | head -1)
[[ -n "$show" ]] || fail "the program ended before Ctrl+C"
kill -INT "$show"
wait_exit 60 || fail "the program did not end after Ctrl+C"
[[ "$code" == 0 ]] || fail "exit code $code after the console's Ctrl+C"
echo "passed: the live show under Wine, started on a terminal, ended on its Ctrl+C with exit code 0"
