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
#   drive_under_xvfb.sh term_report BIN  no data set: SIGTERM while the critical report
#                                   is up ends the program, exit 1
#   drive_under_xvfb.sh term_warning BIN  a damaged tune: SIGTERM while the renderer's warning
#                                   is up; the critical report after it ends by itself, exit 1
#   drive_under_xvfb.sh term_show BIN   SIGTERM during the show ends it, exit 0
#   drive_under_xvfb.sh int_setup BIN   SIGINT while the setup dialog is up, exit 0
#   drive_under_xvfb.sh load BIN    a busy loop on every core: the show, on a tune cut
#                                   to its first orders, ends within 1 s of the tune's end
#                                   as SDL's disk driver (a device writing a file) plays it
# Report dialogs (the software-renderer warning on Xvfb) are answered with Enter,
# as a user would. A missing Xvfb, xdotool or data set fails the test in one line
# naming it (`make test` installs and makes them all); with VANTARIS_ALLOW_SKIP=1,
# for a developer without them on purpose, it exits 77 instead: "skipped".
set -uo pipefail

readonly kMainTitle='^Vantaris Tessary$'
readonly kSetupTitle="^Vantaris Tessary '2000$"

# The shared helpers (missing, wait_x_server, start, dialogs, press_on, wait_exit...).
source "$(dirname "$0")/xvfb_session.sh"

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
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

log=$(mktemp)
scratch=$(mktemp -d)
pid=
busy=()
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  [[ ${#busy[@]} -gt 0 ]] && kill "${busy[@]}" 2>/dev/null
  rm -rf "$log" "$scratch"
}
trap cleanup EXIT

wait_x_server || { echo "FAILED: the X server $DISPLAY did not answer within 30 s"; exit 1; }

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

# Sends signal $1 and expects the program to end within 20 s with exit code $2.
signal_ends_it() {
  alive || fail "the program ended before SIG$1"
  kill -"$1" "$pid"
  wait_exit 20 || fail "the program did not end after SIG$1"
  [[ "$code" == "$2" ]] || fail "exit code $code after SIG$1, not $2"
}

# A busy loop on every core, ended with the script.
load_every_core() {
  for ((i = 0; i < $(nproc); i++)); do
    (while :; do :; done) &
    busy+=($!)
  done
}

# The music cut to its first orders (about 18 s) in folder $1, as "filter.pfarc";
# prints its length in seconds, as libopenmpt (through ffprobe) plays it.
short_tune() {
  local tools module
  tools=$(dirname "$bin")
  module="$scratch/tune.xm"
  "$tools/pfarc" unpack res/filter.pfarc "$module" >/dev/null || fail "cannot unpack res/filter.pfarc"
  # The song length (orders played) is the 16-bit field at byte 64 of an XM header.
  printf '\x06\x00' | dd of="$module" bs=1 seek=64 conv=notrunc status=none
  mkdir -p "$1"
  "$tools/pfarc" pack "$module" "$1/filter.pfarc" >/dev/null || fail "cannot pack the cut tune"
  ffprobe -v error -show_entries format=duration -of csv=p=0 "$module"
}

# Writes "TIME SIZE SHOWN" to $2 while the program runs: how much sound the
# device had been handed by then (the size of the raw sound file $1) and whether
# the show's window was still up (1) or not (0). It runs ahead of the busy
# loops, so that its clock is not starved.
sample_show() {
  local shown
  renice -n -10 -p "$BASHPID" >/dev/null 2>&1
  while alive; do
    shown=$(xdotool search --onlyvisible --name "$kMainTitle" 2>/dev/null | wc -l)
    echo "$EPOCHREALTIME $(stat -c %s "$1" 2>/dev/null || echo 0) $shown"
    sleep 0.05
  done >"$2"
}

# When the show ended in samples $1: its window was gone for good (xdotool may
# miss a window now and then on a busy machine); else the program's end $2.
show_ended() {
  awk -v exited="$2" '$3 > 0 { gone = "" } $3 == 0 && gone == "" { gone = $1 }
                      END { print gone != "" ? gone : exited }' "$1"
}

# When the device had been handed the whole tune ($3 seconds) from the raw
# sound file $1 sampled in $2: the time the file grew past the tune's last byte,
# counted from its first non-zero one (silence comes before the music).
music_ended() {
  local first
  first=$(cmp "$1" /dev/zero 2>/dev/null | sed -n 's/.*differ: [a-z]* \([0-9]*\).*/\1/p')
  [[ -n "$first" ]] || return 1
  # A show that ended first: the end lies as far past the last sample as the
  # sound still missing would take to play.
  awk -v last="$(awk -v f="$first" -v l="$3" 'BEGIN { printf "%d", f + l * 44100 * 4 }')" \
    '$2 >= last { print $1; found = 1; exit } { t = $1; s = $2 }
     END { if (!found) printf "%.6f\n", t + (last - s) / (44100 * 4) }' "$2"
}

need_data_set() {
  [[ -e res/filter.pfarc || -e res.vnt ]] || missing "no data set (res/ or res.vnt) here"
}

# Lets the show draw a while, then ends it with Esc as a user would.
end_show_with_esc() {
  answer_dialogs 5
  alive || fail "the program ended before Esc"
  end_with_escape "$1"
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
    end_with_escape "$main"
    ;;
  term_report)
    # Without a data set the show stops at the critical "File not found." report.
    # A copy of the program in a folder of its own has no data set beside it.
    mkdir -p "$scratch/alone/bin"
    cp "$bin" "$scratch/alone/bin/"
    bin="$scratch/alone/bin/$(basename "$bin")"
    cd "$scratch"
    start -mode 640x480 -nofs
    # The renderer's warning comes first: answered; the critical report is not.
    for ((i = 0; i < 600; i++)); do
      grep -q "CRITICAL ERROR" "$log" && break
      alive || break
      id=$(dialogs | head -1)
      if [[ -n "$id" ]] && ! grep -q "CRITICAL ERROR" "$log"; then
        xdotool windowfocus --sync "$id" key Return 2>/dev/null
      fi
      sleep 0.1
    done
    grep -q "CRITICAL ERROR" "$log" || fail "no critical report without a data set"
    for ((i = 0; i < 300 && $(dialogs | wc -l) == 0; i++)); do sleep 0.1; done
    [[ $(dialogs | wc -l) -gt 0 ]] || fail "the critical report shows no dialog"
    signal_ends_it TERM 1
    ;;
  term_warning)
    # A damaged tune found first: the renderer's warning, then the critical report.
    need_data_set
    mkdir -p "$scratch/broken"
    echo "not a music container" >"$scratch/broken/filter.pfarc"
    start -mode 640x480 -nofs -rootpath "$scratch/broken"
    for ((i = 0; i < 600 && $(dialogs | wc -l) == 0; i++)); do sleep 0.1; done
    [[ $(dialogs | wc -l) -gt 0 ]] || fail "no warning dialog"
    grep -q "CRITICAL ERROR" "$log" && fail "the critical report came before the warning"
    signal_ends_it TERM 1
    ;;
  term_show)
    need_data_set
    start -mode 640x480 -nofs
    main=$(wait_window "$kMainTitle" 60) || fail "no window \"Vantaris Tessary\""
    answer_dialogs 3
    signal_ends_it TERM 0
    ;;
  int_setup)
    # A script's background commands ignore SIGINT unless job control is on.
    set -m
    start
    wait_window "$kSetupTitle" 60 >/dev/null || fail "no setup dialog"
    signal_ends_it INT 0
    ;;
  load)
    need_data_set
    command -v ffprobe >/dev/null || fail "ffprobe (ffmpeg) is needed to know the tune's length"
    length=$(short_tune "$scratch/short") || fail "no length for the cut tune"
    sound="$scratch/sound.raw"
    renice -n -10 -p $$ >/dev/null 2>&1  # the watch's clock must not starve
    load_every_core
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" start -mode 640x480 -nofs -rootpath "$scratch/short"
    sample_show "$sound" "$scratch/samples" &
    main=$(wait_window "$kMainTitle" 120) || fail "no window \"Vantaris Tessary\""
    answer_dialogs 2
    wait_exit $((${length%.*} + 120)) || fail "the show did not end after the tune's $length s"
    exited=$EPOCHREALTIME
    [[ "$code" == 0 ]] || fail "exit code $code"
    tune_end=$(music_ended "$sound" "$scratch/samples" "$length") || fail "no music was heard"
    ended=$(show_ended "$scratch/samples" "$exited")
    late=$(awk -v t="$tune_end" -v e="$ended" 'BEGIN { printf "%.2f", e - t }')
    echo "the show ended $late s after the tune's end, the program" \
      "$(awk -v t="$tune_end" -v e="$exited" 'BEGIN { printf "%.2f", e - t }') s after it" \
      "(tune $length s, $(nproc) busy cores)"
    awk -v late="$late" 'BEGIN { exit !(late >= -1 && late <= 1) }' || fail "not within 1 s of the tune's end"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "passed: $scenario"
