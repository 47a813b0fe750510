#!/usr/bin/env bash
# Drives the real program under a fresh Xvfb server with xdotool.
#   drive_under_xvfb.sh esc BIN     -mode 640x480 -nofs: the show draws, Esc ends it, exit 0
#   drive_under_xvfb.sh accept BIN  the setup dialog, Enter accepts 640x480: the show covers
#                                   the screen (fullscreen), Esc ends it, exit 0
#   drive_under_xvfb.sh cancel BIN  the setup dialog, Esc cancels it: exit 0, no main window
#   drive_under_xvfb.sh mode BIN    -mode 800x600 -nofs: no dialog, an 800x600 window
#   drive_under_xvfb.sh antialiased BIN  -mode 640x480 -nofs -aa 4: the show draws
#                                   anti-aliased, Esc ends it, exit 0
#   drive_under_xvfb.sh warning BIN -mode 640x480 -nofs: Esc closes the report dialog
#                                   (the software-renderer warning), then Esc ends the
#                                   show, exit 0
#   drive_under_xvfb.sh help BIN    (no X server) -help prints the usage, exit 0
#   drive_under_xvfb.sh nodisplay BIN  (no X server) one line saying so, exit non-zero
# Report dialogs (the software-renderer warning on Xvfb) are answered with Enter,
# as a user would. A missing Xvfb, xdotool or data set fails the test in one line
# naming it (`make test` installs and makes them all); with VANTARIS_ALLOW_SKIP=1,
# for a developer without them on purpose, it exits 77 instead: "skipped".
set -uo pipefail

readonly kSkip=77
readonly kMainTitle='^Vantaris Tessary$'
readonly kSetupTitle="^Vantaris Tessary '2000$"

# Says what is missing, then fails, or skips where skipping was allowed.
missing() {
  if [[ "${VANTARIS_ALLOW_SKIP:-}" == 1 ]]; then
    echo "skipped: $*"
    exit $kSkip
  fi
  echo "FAILED: $* (VANTARIS_ALLOW_SKIP=1 skips this test instead)"
  exit 1
}

scenario=${1:?scenario}
bin=${2:?program}

case "$scenario" in
  help)
    usage=$("$bin" -help) || { echo "FAILED: -help exited with $?"; exit 1; }
    grep -q -- "-mode WxH\[@HZ\]" <<<"$usage" || { echo "FAILED: usage lacks -mode: $usage"; exit 1; }
    echo "passed: help"
    exit 0
    ;;
  nodisplay)
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" -mode 640x480 2>&1)
    code=$?
    [[ $code != 0 ]] || { echo "FAILED: exit code 0 without a display"; exit 1; }
    [[ $(wc -l <<<"$output") == 1 && "$output" == *"no display found"* ]] ||
      { echo "FAILED: not one clear line: $output"; exit 1; }
    echo "passed: nodisplay"
    exit 0
    ;;
esac

if [[ -z "${INSIDE_XVFB:-}" ]]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || missing "$tool is not installed"
  done
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

log=$(mktemp)
pid=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  rm -f "$log"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- program output:"
  cat "$log"
  exit 1
}

start() {
  "$bin" "$@" >"$log" 2>&1 &
  pid=$!
}

alive() { kill -0 "$pid" 2>/dev/null; }

# Waits (up to $2 seconds) for a visible window whose name matches $1; prints its id.
wait_window() {
  local pattern=$1 seconds=$2 id
  for ((i = 0; i < seconds * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    alive || return 1
    sleep 0.1
  done
  return 1
}

# The program's visible windows without a name: its report dialogs.
dialogs() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [[ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ]] && echo "$id"
  done
}

# Answers report dialogs with Enter until none has shown for $1 seconds.
answer_dialogs() {
  local quiet=0 id
  while ((quiet < $1 * 10)) && alive; do
    id=$(dialogs | head -1)
    if [[ -n "$id" ]]; then
      xdotool windowfocus --sync "$id" key Return 2>/dev/null
      quiet=0
    else
      ((quiet++))
    fi
    sleep 0.1
  done
}

# Waits (up to $1 seconds) for a report dialog; prints its id.
wait_dialog() {
  local id
  for ((i = 0; i < $1 * 10; i++)); do
    id=$(dialogs | head -1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    alive || return 1
    sleep 0.1
  done
  return 1
}

# True when the dialog $1 is gone within $2 seconds.
dialog_gone() {
  for ((i = 0; i < $2 * 10; i++)); do
    dialogs | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Waits (up to $1 seconds) for the program to end; sets $code to its exit code.
# Not to be called in $(...): a subshell cannot collect this shell's child, and
# read -1 whenever the program ended while it ran.
wait_exit() {
  for ((i = 0; i < $1 * 10; i++)); do
    if ! alive; then
      wait "$pid"
      code=$?
      pid=
      return 0
    fi
    sleep 0.1
  done
  return 1
}

press_on() {
  xdotool windowfocus --sync "$1" key "$2" 2>/dev/null
}

need_data_set() {
  [[ -e res/filter.pfarc || -e res.vnt ]] || missing "no data set (res/ or res.vnt) here"
}

# Lets the show draw a while, then ends it with Esc as a user would.
end_show_with_esc() {
  answer_dialogs 5
  alive || fail "the program ended before Esc"
  press_on "$1" Escape
  answer_dialogs 2
  wait_exit 60 || fail "the program did not end after Esc"
  [[ "$code" == 0 ]] || fail "exit code $code after Esc"
}

case "$scenario" in
  esc)
    need_data_set
    start -mode 640x480 -nofs
    main=$(wait_window "$kMainTitle" 60) || fail "no window \"Vantaris Tessary\""
    end_show_with_esc "$main"
    ;;
  antialiased)
    need_data_set
    start -mode 640x480 -nofs -aa 4
    main=$(wait_window "$kMainTitle" 60) || fail "no window \"Vantaris Tessary\""
    end_show_with_esc "$main"
    ! grep -q -- "-aa 4" "$log" || fail "-aa 4 was not honoured"
    ;;
  accept)
    need_data_set
    start
    setup=$(wait_window "$kSetupTitle" 60) || fail "no setup dialog"
    press_on "$setup" Return
    main=$(wait_window "$kMainTitle" 60) || fail "no window \"Vantaris Tessary\" after Enter"
    answer_dialogs 3
    geometry=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')
    [[ "$geometry" == 1280x1024 ]] || fail "fullscreen window of $geometry, not the screen's 1280x1024"
    end_show_with_esc "$main"
    ;;
  cancel)
    start
    setup=$(wait_window "$kSetupTitle" 60) || fail "no setup dialog"
    press_on "$setup" Escape
    for ((i = 0; i < 300 && $(alive && echo 1 || echo 0); i++)); do
      [[ -z "$(xdotool search --onlyvisible --name "$kMainTitle" 2>/dev/null)" ]] ||
        fail "a main window appeared after cancelling"
      sleep 0.1
    done
    wait_exit 10 || fail "the program did not end after cancelling"
    [[ "$code" == 0 ]] || fail "exit code $code after cancelling"
    ;;
  mode)
    start -mode 800x600 -nofs
    main=$(wait_window "$kMainTitle" 60) || fail "no window \"Vantaris Tessary\""
    [[ -z "$(xdotool search --onlyvisible --name "$kSetupTitle" 2>/dev/null)" ]] ||
      fail "the setup dialog was shown despite -mode"
    geometry=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')
    [[ "$geometry" == 800x600 ]] || fail "window of $geometry, not 800x600"
    ;;
  warning)
    need_data_set
    start -mode 640x480 -nofs
    main=$(wait_window "$kMainTitle" 60) || fail "no window \"Vantaris Tessary\""
    report=$(wait_dialog 60) || fail "no report dialog (the software-renderer warning)"
    press_on "$report" Escape
    dialog_gone "$report" 5 || fail "Esc left the report dialog open"
    alive || fail "the program ended when the warning was closed"
    [[ -z "$(dialogs)" ]] || fail "another report dialog is up: $(dialogs)"
    press_on "$main" Escape
    wait_exit 60 || fail "the program did not end after Esc"
    [[ "$code" == 0 ]] || fail "exit code $code after Esc"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "passed: $scenario"
