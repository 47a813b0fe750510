#!/usr/bin/env bash
# The reload key R of the live show under a fresh Xvfb server, on a data folder
# of loose files (a copy of the data set made here), changed while the show plays.
# Pictures are the program's own screenshots (F12), read back by png_pixels.py.
#   reload_under_xvfb.sh picture BIN  a picture replaced while it plays, then R: the
#                                     new picture where it is drawn (order 40), the
#                                     same picture as before where it is not (order 32)
#   reload_under_xvfb.sh broken BIN   R on a half-written picture, on a cut tune and
#                                     on a cut scene, and a loop's turn on that scene:
#                                     each is named, the picture stays as it was, and
#                                     the show seeks, plays and ends as ever
# A missing Xvfb, xdotool, ffmpeg or data set fails the test in one line naming
# it; with VANTARIS_ALLOW_SKIP=1 it exits 77 instead: "skipped".
set -uo pipefail

readonly kMainTitle='^Vantaris Tessary$'
# The first picture of order 40 shows a face of the picture scene's cube with
# p\pict01_t.jpg on it; nothing of order 32 draws that picture.
readonly kPicture='p/pict01_t.jpg'
readonly kPictureName='p\pict01_t.jpg'
readonly kDrawnAt=40
readonly kElsewhere=32
# The picture cube's scene, drawn from order 36 on.
readonly kScene='3d/6scian2.3ds'
readonly kSceneName='3d\6scian2.3ds'
readonly kMagenta=ff00ff
# The screenshot is drawn after its key's line: taken this long (seconds) after it.
readonly kFrameDrawn=1

scenario=${1:?scenario}
bin=$(realpath "${2:?program}")
data=$(realpath res 2>/dev/null)
pixels=$(realpath "$(dirname "$0")/png_pixels.py")

source "$(dirname "$0")/xvfb_session.sh"

in_xvfb_with_the_data "1280x1024" "xdotool ffmpeg python3" "$0" "$@"

enter_scratch_folder
cp -r "$data" loose || fail "cannot copy the data set"
# A flat magenta picture, made by ffmpeg: nothing in the show is that colour.
ffmpeg -loglevel error -f lavfi -i "color=c=0x$kMagenta:s=256x256" -frames:v 1 magenta.jpg ||
  fail "ffmpeg could not make the replacement picture"

# Presses $1 and waits for the $2nd line holding $3.
press_and_see() {
  press_on "$main" "$1"
  wait_log_lines "$2" 30 "$3" || fail "no line \"$3\" after $1"
}

# F12, then waits for the screenshot's line: the $1st screenshot, vantaris-000$1.png.
screenshot() {
  sleep "$kFrameDrawn"
  press_and_see F12 1 "vantaris: wrote vantaris-000$1.png"
}

# Lit and shaded, the face is darker than the picture: within 80 levels.
near_magenta() { python3 "$pixels" near "$1" "$kMagenta" 80; }

# The order of the last seek's line.
last_seek() { grep -o "vantaris: at order [0-9]*" "$log" | tail -1 | grep -o "[0-9]*$"; }

# Paused, brings the show to the start of order $1 with Page Down, Right and
# Page Up, following each seek's line. A loaded machine may play on for a few
# orders before the first pause: no order is taken for granted.
seek_to() {
  local target=$1 order seeks key
  while :; do
    order=$(last_seek)
    ((order == target)) && return 0
    if ((target - order >= 4)); then
      key=Next
    elif ((order < target)); then
      key=Right
    else
      key=Prior
    fi
    seeks=$(grep -c "vantaris: at order" "$log")
    press_and_see "$key" $((seeks + 1)) "vantaris: at order"
  done
}

# The show plays from order 40, where the picture is drawn; it is paused and
# brought to the start of an order.
start_paused_at() {
  # The objects' line comes with the show's first picture (and then not for ten
  # minutes): from then on the review keys work.
  VANTARIS_REPORT_OBJECTS=600 start -mode 640x480 -nofs -rootpath "$work/loose" -from "$kDrawnAt"
  main=$(wait_window "$kMainTitle" 90) || fail "no window \"Vantaris Tessary\""
  answer_dialogs 3
  wait_log_lines 1 90 "vantaris: alive at " || fail "the show does not play"
  press_and_see space 1 "vantaris: paused at "
  press_and_see Left 1 "vantaris: at order"
  seek_to "$1"
}

case "$scenario" in
  picture)
    start_paused_at "$kDrawnAt"
    screenshot 1
    seek_to "$kElsewhere"
    screenshot 2
    seek_to "$kDrawnAt"
    cp magenta.jpg "loose/$kPicture"
    press_and_see r 1 "vantaris: read the data again, at order $kDrawnAt"
    screenshot 3
    seek_to "$kElsewhere"
    screenshot 4
    before=$(near_magenta vantaris-0001.png)
    after=$(near_magenta vantaris-0003.png)
    ((before == 0)) || fail "$before magenta pixels before the picture was replaced"
    # At least 1% of the picture: the face is about 3% of it.
    ((after >= 640 * 480 / 100)) || fail "only $after magenta pixels after R: the new picture is not drawn"
    differing=$(python3 "$pixels" differ vantaris-0002.png vantaris-0004.png)
    ((differing == 0)) || fail "order $kElsewhere, which does not draw the picture, changed in $differing pixels"
    echo "ok: $after magenta pixels at order $kDrawnAt after R (none before); order $kElsewhere unchanged"
    ;;
  broken)
    start_paused_at "$kDrawnAt"
    screenshot 1
    # Half of the picture, as an editor's save caught halfway.
    size=$(stat -c %s "loose/$kPicture")
    head -c $((size / 2)) "$data/$kPicture" >"loose/$kPicture"
    press_and_see r 1 "vantaris: kept the data it had, at $kDrawnAt:00: $kPictureName cannot be read whole"
    grep -qF "LoadTexture: '$kPictureName'" "$log" || fail "the half-written picture is not named as at start"
    screenshot 2
    differing=$(python3 "$pixels" differ vantaris-0001.png vantaris-0002.png)
    ((differing == 0)) || fail "the picture changed in $differing pixels after a refused reload"
    # The tune cut short while the show plays.
    cp "$data/$kPicture" "loose/$kPicture"
    press_and_see space 1 "vantaris: playing at $kDrawnAt:00"
    size=$(stat -c %s loose/filter.pfarc)
    head -c $((size / 2)) "$data/filter.pfarc" >loose/filter.pfarc
    press_and_see r 2 "vantaris: kept the data it had, at "
    grep -qF "filter.pfarc: cut short" "$log" || fail "the cut tune is not named"
    grep -q "kept the data it had, at [0-9:]*: filter.pfarc cannot be read whole" "$log" || fail "the refusal does not name the tune"
    # The show's own tune is still whole: a seek follows it, and it plays on.
    seeks=$(grep -c "vantaris: at order" "$log")
    press_and_see Right $((seeks + 1)) "vantaris: at order"
    sleep 2
    press_and_see space 2 "vantaris: paused at "
    grep "vantaris: paused at " "$log" | tail -1 | grep -q ":00$" && fail "the show did not play on after the refused reloads"
    grep -q "vantaris: stays at" "$log" && fail "a seek was refused"
    # A scene cut short: R keeps the effects it had, and so does a loop's turn.
    cp "$data/filter.pfarc" loose/filter.pfarc
    size=$(stat -c %s "loose/$kScene")
    head -c $((size / 2)) "$data/$kScene" >"loose/$kScene"
    press_and_see r 3 "vantaris: kept the data it had, at "
    grep -q "kept the data it had, at [0-9:]*: the effects cannot start" "$log" || fail "the refusal does not say why"
    grep -qF "$kSceneName: " "$log" || fail "the cut scene is not named"
    press_and_see l 1 "vantaris: looping order "
    press_and_see space 2 "vantaris: playing at "
    wait_log_lines 1 60 "vantaris: the loop went round on the data it had: the effects cannot start" ||
      fail "no line for the loop's turn on a cut scene"
    echo "ok: the half-written picture, the cut tune and the cut scene were named and the show played on"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac

alive || fail "the program ended during the test"
end_with_escape "$main"
echo "passed: $scenario"
