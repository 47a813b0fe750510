# Helpers for driving the real program under Xvfb with xdotool, sourced by the
# end-to-end scripts: starting it with its output in a log, finding its windows,
# answering its report dialogs as a user would, pressing keys, waiting for its
# end. The caller sets `bin` (the program) and `log` (a file for its output).

pid=

# Exit code of a test that was skipped.
readonly kSkip=77

# Says what is missing, then fails, or skips where skipping was allowed (for a
# developer without Xvfb on purpose; `make test` installs everything).
missing() {
  if [[ "${VANTARIS_ALLOW_SKIP:-}" == 1 ]]; then
    echo "skipped: $*"
    exit $kSkip
  fi
  echo "FAILED: $* (VANTARIS_ALLOW_SKIP=1 skips this test instead)"
  exit 1
}

# The show's scripts run themselves again under a fresh Xvfb server of the
# screen size $1: `in_xvfb_with_the_data 1280x1024 "xdotool xwd" "$0" "$@"`
# checks first that the tools named in $2 and the data set in $data are there.
# Under the server it returns, once the server answers.
in_xvfb_with_the_data() {
  local screen=$1 tools=$2 tool
  shift 2
  if [[ -z "${INSIDE_XVFB:-}" ]]; then
    for tool in xvfb-run $tools; do
      command -v "$tool" >/dev/null || missing "$tool is not installed"
    done
    [[ -e "$data/filter.pfarc" ]] || missing "no data set in res/ here"
    INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" "$@"
  fi
  wait_x_server || { echo "FAILED: the X server $DISPLAY did not answer within 30 s"; exit 1; }
}

# On a busy machine the server may not answer yet when xvfb-run hands over.
wait_x_server() {
  for ((i = 0; i < 300; i++)); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Works from a fresh scratch folder ($work, with the program's log $log in it),
# removed with the program stopped when the script ends.
enter_scratch_folder() {
  work=$(mktemp -d)
  log=$work/program.log
  trap 'stop_program; rm -rf "$work"' EXIT
  cd "$work" || exit 1
}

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

stop_program() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  pid=
}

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

# Waits (up to $1 seconds) for the program to end; sets $code to its exit code.
# Not to be called in $(...): a subshell cannot collect this shell's child, and
# would read -1 whenever the program ended while it ran.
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

# Presses Esc on window $1, answers a report dialog the ending may raise, and
# expects the program to end within $2 seconds (60 unless given) with exit code 0.
end_with_escape() {
  press_on "$1" Escape
  answer_dialogs 2
  wait_exit "${2:-60}" || fail "the program did not end after Esc"
  [[ "$code" == 0 ]] || fail "exit code $code after Esc"
}

press_on() {
  xdotool windowfocus --sync "$1" key "$2" 2>/dev/null
}

# Waits (up to $2 seconds) for the log to hold $1 lines matching the fixed text $3.
wait_log_lines() {
  local count=$1 seconds=$2 text=$3
  for ((i = 0; i < seconds * 10; i++)); do
    (($(grep -cF -- "$text" "$log") >= count)) && return 0
    alive || return 1
    sleep 0.1
  done
  return 1
}

# The window's size as WIDTHxHEIGHT.
window_size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }
