#!/usr/bin/env bash
# Drives the review keys of the live show under a fresh Xvfb server with xdotool.
# The show plays in a 640x480 window from a scratch folder (the screenshots land
# there), its data found through -rootpath. Pictures of the window are taken
# with xwd, outside the program.
#   review_under_xvfb.sh pause BIN       Space holds the picture, a second Space lets it move again
#   review_under_xvfb.sh seek BIN        paused: Home, Right, Page Down, Left, Left twice quickly:
#                                        one "at order N" line each, the pause kept
#   review_under_xvfb.sh screenshot BIN  F12 writes the first free vantaris-NNNN.png, of the window's size
#   review_under_xvfb.sh overlay BIN     F1 changes the picture, F1 again gives it back
#   review_under_xvfb.sh overlay_aa BIN  the same with -aa 4, and F12 still writes the picture
#   review_under_xvfb.sh fullscreen BIN  Alt+Enter: the screen's size, again: the window's
# A missing Xvfb, xdotool, xwd or data set fails the test in one line naming it;
# with VANTARIS_ALLOW_SKIP=1 it exits 77 instead: "skipped".
set -uo pipefail

readonly kMainTitle='^Vantaris Tessary$'
readonly kScreen=1280x1024
# A key's line comes when it is handled; the frame that shows it is drawn after
# it, which on a loaded machine can take a while: pictures are taken this long
# (seconds) after the line.
readonly kFrameDrawn=1

scenario=${1:?scenario}
bin=$(realpath "${2:?program}")
data=$(realpath res 2>/dev/null)

source "$(dirname "$0")/xvfb_session.sh"

in_xvfb_with_the_data "$kScreen" "xdotool xwd" "$0" "$@"

enter_scratch_folder

# A picture of window $1 into file $2.
shoot() { xwd -silent -id "$1" >"$2" || fail "xwd could not take the window's picture"; }

# The pictures of two xwd files of the window are the same: any byte that
# differs is the unused fourth byte of a 32-bit pixel (the X visual has 24 bits;
# what lies there is not part of the picture).
same() {
  local header colours
  [[ $(stat -c %s "$1") == $(stat -c %s "$2") ]] || return 1
  read -r header < <(od -An -tu4 --endian=big -N4 "$1")
  read -r colours < <(od -An -tu4 --endian=big -j76 -N4 "$1")
  { cmp -l "$1" "$2" || true; } |
    awk -v start=$((header + colours * 12)) '($1 - 1 - start) % 4 != 3 { differ = 1; exit } END { exit differ }'
}

# Presses $2 on window $1 and waits for the line of its effect, the $3rd holding $4.
press_and_see() {
  press_on "$1" "$2"
  wait_log_lines "$3" 20 "$4" || fail "no line \"$4\" after $2"
}

# PNG width and height from the header (big-endian, bytes 16 to 23).
png_size() {
  local -a bytes
  read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

options=()
[[ "$scenario" == overlay_aa ]] && options=(-aa 4)
start -mode 640x480 -nofs -rootpath "$data" "${options[@]}"
main=$(wait_window "$kMainTitle" 60) || fail "no window \"Vantaris Tessary\""
answer_dialogs 3
alive || fail "the program ended early"
sleep 1

case "$scenario" in
  pause)
    press_and_see "$main" space 1 "vantaris: paused at "
    sleep "$kFrameDrawn"
    shoot "$main" held1.xwd
    sleep 1
    shoot "$main" held2.xwd
    same held1.xwd held2.xwd || fail "the picture moved while paused"
    press_and_see "$main" space 1 "vantaris: playing at "
    sleep "$kFrameDrawn"
    shoot "$main" moving1.xwd
    sleep 1
    shoot "$main" moving2.xwd
    same moving1.xwd moving2.xwd && fail "the picture held after the second Space"
    ;;
  seek)
    # Paused, the show stays where each seek put it.
    press_and_see "$main" space 1 "vantaris: paused at "
    press_and_see "$main" Home 1 "vantaris: at order 0"
    press_and_see "$main" Right 1 "vantaris: at order 1"
    press_and_see "$main" Next 1 "vantaris: at order 5"
    sleep 1
    press_and_see "$main" Left 2 "vantaris: at order 5"
    sleep 1
    xdotool windowfocus --sync "$main" key --delay 100 Left Left 2>/dev/null
    wait_log_lines 1 20 "vantaris: at order 4" || fail "no line \"at order 4\" after Left twice quickly"
    [[ $(grep -c "vantaris: at order" "$log") == 6 ]] || fail "not one line for each seek"
    sleep "$kFrameDrawn"
    shoot "$main" held1.xwd
    sleep 1
    shoot "$main" held2.xwd
    same held1.xwd held2.xwd || fail "the show moved on after the seeks: the pause was lost"
    ;;
  screenshot)
    : >vantaris-0001.png
    press_and_see "$main" F12 1 "vantaris: wrote vantaris-0002.png"
    [[ ! -s vantaris-0001.png ]] || fail "vantaris-0001.png was overwritten"
    size=$(png_size vantaris-0002.png)
    [[ "$size" == "$(window_size "$main")" ]] || fail "a picture of $size for a window of $(window_size "$main")"
    press_and_see "$main" F12 1 "vantaris: wrote vantaris-0003.png"
    ;;
  overlay | overlay_aa)
    press_and_see "$main" space 1 "vantaris: paused at "
    sleep "$kFrameDrawn"
    shoot "$main" plain.xwd
    press_on "$main" F1
    sleep 1
    shoot "$main" overlay.xwd
    same plain.xwd overlay.xwd && fail "F1 showed no overlay"
    press_and_see "$main" F12 1 "vantaris: wrote vantaris-0001.png"
    press_on "$main" F1
    sleep 1
    shoot "$main" again.xwd
    same plain.xwd again.xwd || fail "the picture is not the same after F1 twice"
    ;;
  fullscreen)
    press_on "$main" alt+Return
    sleep 2
    [[ "$(window_size "$main")" == "$kScreen" ]] || fail "fullscreen window of $(window_size "$main"), not $kScreen"
    press_on "$main" alt+Return
    sleep 2
    [[ "$(window_size "$main")" == 640x480 ]] || fail "window of $(window_size "$main") after Alt+Enter again"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac

alive || fail "the program ended during the test"
end_with_escape "$main"
echo "passed: $scenario"
