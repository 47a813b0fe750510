#!/usr/bin/env bash
# The show as a user with a scaled screen gets it: unzipped into a folder whose
# name has blanks and letters outside ASCII, on a screen at 150% (144 DPI,
# Wine's LogPixels, which Windows' display settings set the same way):
# - Wine's loader reads per-monitor DPI awareness from the program's manifest;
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
set_dpi $scaled_dpi || missing "wine reg cannot set the screen's DPI"

rm -rf "$scratch/Démos à voir" "$scratch/scaled"
mkdir -p "$folder"
cp "$dist/vantaris.exe" "$dist/res.vnt" "$folder/" || fail "cannot copy the program into $folder"

# Wine's loader says (in its trace) what awareness the manifest asked for.
WINEDEBUG=trace+graphics wine "$folder/vantaris.exe" -version >"$log" 2>&1 </dev/null
grep -q 'dpiaware_init got dpiAwareness=L"PerMonitorV2, PerMonitor"' "$log" ||
  fail "Wine's loader read no per-monitor DPI awareness from the manifest"

cd "$scratch" || fail "cannot enter $scratch"
start "$folder/vantaris.exe" -nofs -mode 640x480
main=$(wait_window '^Vantaris Tessary$' 120) || fail "no window \"Vantaris Tessary\" at $scaled_dpi DPI"
answer_dialogs 3
size=$(window_size "$main")
[[ $size == 640x480 ]] || fail "at $scaled_dpi DPI the window's client area is $size pixels, not 640x480"
end_with_escape "$main"

wine "$folder/vantaris.exe" -capture "$scratch/scaled/" "${capture_options[@]}" >"$log" 2>&1 </dev/null ||
  fail "the capture at $scaled_dpi DPI failed"
mapfile -t pictures < <(cd "$reference" && ls -- *.png)
[[ $(cd "$scratch/scaled" && ls -- *.png | wc -l) == "${#pictures[@]}" ]] ||
  fail "the capture at $scaled_dpi DPI holds another count of pictures than at 96 DPI"
for picture in "${pictures[@]}"; do
  cmp -s "$reference/$picture" "$scratch/scaled/$picture" || fail "$picture differs between 96 and $scaled_dpi DPI"
done
echo "passed: at $scaled_dpi DPI, from \"$folder\": per-monitor DPI aware, a 640x480 client area," \
  "and ${#pictures[@]} captured pictures identical to those at 96 DPI"
