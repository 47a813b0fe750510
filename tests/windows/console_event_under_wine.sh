#!/usr/bin/env bash
# The show started from a console ends cleanly on that console's Ctrl+C. Under
# Wine a program started on a terminal has a console, and the terminal's Ctrl+C
# (SIGINT) reaches it as the console's CTRL_C_EVENT: the live show is started on
# a terminal of its own (script), opens its window, plays, gets the Ctrl+C and
# must end with exit code 0, as on Esc (a process Windows ended for the event
# would give 0xC000013A). Ctrl+C comes to the show through the C runtime's
# SIGINT, which SDL turns into its quit event; the show's own console handler
# (platform/windows/session.cpp) answers Ctrl+Break and the console's closing,
# which cannot be sent from here.
#
# The terminal's shell writes the program's exit code to a file, and the test
# waits for the program itself: the terminal may stay open after it for as long
# as a Wine process started meanwhile holds it.
#
# Wine makes the console's event by creating a thread from inside its SIGINT
# handler, on whichever thread the signal lands: a thread interrupted inside
# the C library's allocator waits in the handler for the allocator's lock that
# it holds itself, for ever (seen with gdb: NtCreateThreadEx, pthread_create,
# calloc, waiting for main_arena, over a malloc in libX11 or Mesa). A small
# program that opens GL windows in a loop hung on 6 of 270 Ctrl+Cs: three
# times so, three times at its end on the same lock, left held by a thread
# Wine had ended. The show hung twice in CI, on a Ctrl+C sent the moment its
# window opened. So the Ctrl+C comes once the show plays, as a viewer's would;
# and a program that does not end has its threads described (state, signals,
# and their stacks when gdb is there), is killed and started once more: only a
# second one that does not end fails the test, and one that ends with a wrong
# exit code fails it at once.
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
# From the window's opening to a show that plays (its pictures loaded), with
# room for a busy machine.
readonly kPlayingAfterSeconds=5
enter_scratch_folder
show=
trap '[[ -n "$show" ]] && kill -KILL "$show" 2>/dev/null; stop_program; rm -rf "$work"' EXIT

# What each of the process's threads is doing, and the signals it has pending
# and blocked (hexadecimal masks; SIGINT is bit 2, the value 2); then the
# threads' stacks, as far as gdb can read them.
describe_threads() {
  local task
  echo "--- threads of process $1 (name, state, waiting in, pending, blocked):"
  for task in /proc/"$1"/task/*; do
    echo "$(<"$task/comm") $(awk '{print $3}' "$task/stat") $(<"$task/wchan")" \
      "$(awk '/^SigPnd/ {print $2}' "$task/status") $(awk '/^SigBlk/ {print $2}' "$task/status")"
  done
  echo "process pending: $(awk '/^ShdPnd/ {print $2}' "/proc/$1/status")"
  if command -v gdb >/dev/null; then
    echo "--- their stacks:"
    timeout 60 gdb -p "$1" -batch -ex "thread apply all bt 30" 2>&1 | grep -v '^\[New \|^warning:'
  else
    echo "(gdb is not installed: no stacks)"
  fi
}

# Waits (up to $2 seconds) for process $1 to end.
process_ends() {
  for ((i = 0; i < $2 * 10; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Starts the show on a terminal, sends Ctrl+C once it plays and waits for it to
# end; sets $code to its exit code. Returns 1 if it did not end (it is killed).
ctrl_c_ends_the_show() {
  local code_file=$work/exit-code terminal_shell
  rm -f "$code_file"
  script -qec "wine $(printf '%q' "$exe") -mode 640x480 -nofs; echo \$? >$(printf '%q' "$code_file")" \
    /dev/null >"$log" 2>&1 &
  pid=$!
  wait_window '^Vantaris Tessary$' 120 >/dev/null || fail "no window \"Vantaris Tessary\""
  terminal_shell=$(pgrep -P "$pid" | head -1)
  show=$(pgrep -P "${terminal_shell:-0}" | head -1)
  [[ -n "$show" ]] || fail "the program ended before Ctrl+C"
  sleep "$kPlayingAfterSeconds"
  kill -0 "$show" 2>/dev/null || fail "the program ended before Ctrl+C"
  kill -INT "$show"
  if ! process_ends "$show" 60; then
    describe_threads "$show"
    echo "--- program output:"
    sed $'s/\x1b\[[0-9;?]*[a-zA-Z]//g' "$log"
    echo
    kill -KILL "$show"
    show=
    wait "$pid" 2>/dev/null
    pid=
    return 1
  fi
  show=
  for ((i = 0; i < 100; i++)); do
    [[ -s $code_file ]] && break
    sleep 0.1
  done
  [[ -s $code_file ]] || fail "the terminal's shell did not write the exit code"
  code=$(<"$code_file")
  wait "$pid" 2>/dev/null
  pid=
}

if ! ctrl_c_ends_the_show; then
  echo "the program did not end after Ctrl+C; killed, and started once more"
  ctrl_c_ends_the_show || { echo "FAILED: the program did not end after Ctrl+C, twice"; exit 1; }
fi
[[ "$code" == 0 ]] || fail "exit code $code after the console's Ctrl+C"
echo "passed: the live show under Wine, started on a terminal, ended on its Ctrl+C with exit code 0"
