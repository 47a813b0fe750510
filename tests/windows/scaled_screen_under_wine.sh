#!/usr/bin/env bash
# The show as a user with a scaled screen gets it: unzipped into a folder whose
# name has blanks and letters outside ASCII and started there, as Explorer
# starts it on a double-click, on a screen at 150% (144 DPI, Wine's LogPixels,
# which Windows' display settings set the same way):
# - Wine's loader reads per-monitor DPI awareness from the program's manifest;
# - the setup dialog is 1.5 times as wide and as tall as at 96 DPI (within a
#   pixel), both measured on the X server;
# - the window opened with -nofs -mode 640x480 has a client area of exactly
#   640 x 480 pixels, measured on the X server;
# - a capture made there holds the same pictures, byte for byte, as the one
#   capture_matches_linux.sh made at 96 DPI with the same options.
# The screen's DPI is put back as it was when the script ends.
#   scaled_screen_under_wine.sh DIST_FOLDER SCRATCH_FOLDER CAPTURE_AT_96_DPI
# Run by scripts/test-windows.sh (an X server in DISPLAY, a running wineserver)
# after capture_matches_linux.sh; the capture's options are the same as there.
set -uo pipefail
source "$(dirname "$0")/../e2e/xvfb_session.sh"

dist=${1:?the folder the zip holds}
scratch=${2:?a scratch folder}
reference=${3:?the capture made at 96 DPI}
readonly capture_options=(-mode 160x120 -fps 5 -from 50)
readonly scaled_dpi=144

command -v xdotool >/dev/null || missing "xdotool is not installed"
[[ -n "${DISPLAY:-}" ]] || missing "no X server (DISPLAY)"
[[ -n "$(ls "$reference"/*.png 2>/dev/null)" ]] || missing "no capture at 96 DPI in $reference"
bin=wine
folder="$scratch/Démos à voir/Vantaris Tessary – ÆØÅ ΣΩ"
log=$scratch/scaled.log

# The screen's scale, as Windows keeps it: HKCU\Control Panel\Desktop\LogPixels.
readonly desktop_key='HKCU\Control Panel\Desktop'
previous_dpi=$(wine reg query "$desktop_key" /v LogPixels 2>/dev/null </dev/null |
  sed -n 's/.*REG_DWORD *0x\([0-9a-f]*\).*/\1/p')
set_dpi() { wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 </dev/null; }
restore_dpi() {
  if [[ -n $previous_dpi ]]; then
    set_dpi $((16#$previous_dpi))
  else
    wine reg delete "$desktop_key" /v LogPixels /f >/dev/null 2>&1 </dev/null
  fi
}
trap 'stop_program; restore_dpi' EXIT

rm -rf "$scratch/Démos à voir" "$scratch/scaled"
mkdir -p "$folder"
cp "$dist/vantaris.exe" "$dist/res.vnt" "$folder/" || fail "cannot copy the program into $folder"
# In its own folder: started from another, the program misses its data set
# beside it when the folder's name is outside ASCII (the Windows build's
# standard library reads narrow path names as Latin-1, not as UTF-8).
cd "$folder" || fail "cannot enter $folder"

# The setup dialog's size at the screen's DPI $1 into $dialog_size (WIDTHxHEIGHT);
# Esc cancels it. Not to be called in $(...): wait_exit must run in this shell.
setup_dialog_size() {
  set_dpi "$1" || missing "wine reg cannot set the screen's DPI"
  start ./vantaris.exe
  local setup
  setup=$(wait_window "^Vantaris Tessary '2000\$" 120) || fail "no setup dialog at $1 DPI"
  dialog_size=$(window_size "$setup")
  press_on "$setup" Escape
  wait_exit 30 || fail "the setup dialog did not end on Esc"
  [[ "$code" == 0 ]] || fail "exit code $code after the setup dialog's Esc"
}
setup_dialog_size 96
IFS=x read -r width height <<<"$dialog_size"
setup_dialog_size $scaled_dpi
IFS=x read -r scaled_width scaled_height <<<"$dialog_size"
for side in "$width $scaled_width" "$height $scaled_height"; do
  read -r unscaled scaled <<<"$side"
  ((scaled * 2 >= unscaled * 3 - 2 && scaled * 2 <= unscaled * 3 + 2)) ||
    fail "the setup dialog is ${width}x$height at 96 DPI and ${scaled_width}x$scaled_height at $scaled_dpi DPI, not 1.5 times"
done

# Wine's loader says (in its trace) what awareness the manifest asked for.
WINEDEBUG=trace+graphics wine ./vantaris.exe -version >"$log" 2>&1 </dev/null
grep -q 'dpiaware_init got dpiAwareness=L"PerMonitorV2, PerMonitor"' "$log" ||
  fail "Wine's loader read no per-monitor DPI awareness from the manifest"

start ./vantaris.exe -nofs -mode 640x480
main=$(wait_window '^Vantaris Tessary$' 120) || fail "no window \"Vantaris Tessary\" at $scaled_dpi DPI"
answer_dialogs 3
size=$(window_size "$main")
[[ $size == 640x480 ]] || fail "at $scaled_dpi DPI the window's client area is $size pixels, not 640x480"
end_with_escape "$main"

wine ./vantaris.exe -capture "$scratch/scaled/" "${capture_options[@]}" >"$log" 2>&1 </dev/null ||
  fail "the capture at $scaled_dpi DPI failed"
mapfile -t pictures < <(cd "$reference" && ls -- *.png)
[[ $(cd "$scratch/scaled" && ls -- *.png | wc -l) == "${#pictures[@]}" ]] ||
  fail "the capture at $scaled_dpi DPI holds another count of pictures than at 96 DPI"
for picture in "${pictures[@]}"; do
  cmp -s "$reference/$picture" "$scratch/scaled/$picture" || fail "$picture differs between 96 and $scaled_dpi DPI"
done
echo "passed: at $scaled_dpi DPI, from \"$folder\": per-monitor DPI aware, the setup dialog" \
  "${scaled_width}x$scaled_height (${width}x$height at 96 DPI), a 640x480 client area," \
  "and ${#pictures[@]} captured pictures identical to those at 96 DPI"
