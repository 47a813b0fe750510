#!/usr/bin/env bash
# The Windows program's offline capture under Wine against the Linux
# program's, the same orders at the same size and rate: every picture and the
# sound are compared byte for byte; a picture that differs must stay within
# 1/255 on every channel of every pixel (measured on ffmpeg's decoding, which
# trusts nothing of ours), and each such picture is named. The Windows program
# runs in another folder than its own and finds its data set beside it.
#   capture_matches_linux.sh LINUX_PROGRAM WINDOWS_PROGRAM.exe SCRATCH_FOLDER
# Run by scripts/test-windows.sh (an X server in DISPLAY, a running wineserver).
set -euo pipefail
linux=${1:?the Linux program}
windows=${2:?the Windows program}
scratch=${3:?a scratch folder}
readonly options=(-mode 160x120 -fps 5 -from 50)

fail() { echo "FAILED: $*"; exit 1; }
command -v ffmpeg >/dev/null || fail "ffmpeg is not installed"

rm -rf "$scratch/linux" "$scratch/windows"
mkdir -p "$scratch"
SDL_VIDEODRIVER=offscreen "$linux" -capture "$scratch/linux/" "${options[@]}" >"$scratch/linux.log" 2>&1 ||
  { cat "$scratch/linux.log"; fail "the Linux capture failed"; }
# From a folder of its own: the data set is found beside the program, as after
# unzipping it anywhere.
(cd "$scratch" && wine "$windows" -capture "$scratch/windows/" "${options[@]}") >"$scratch/windows.log" 2>&1 ||
  { cat "$scratch/windows.log"; fail "the Windows capture failed"; }

mapfile -t pictures < <(cd "$scratch/linux" && ls -- *.png)
((${#pictures[@]} > 0)) || fail "the Linux capture holds no pictures"
[[ $(cd "$scratch/windows" && ls -- *.png | wc -l) == "${#pictures[@]}" ]] ||
  fail "the captures hold different counts of pictures"
cmp -s "$scratch/linux/sound.wav" "$scratch/windows/sound.wav" || fail "sound.wav differs"

# A picture's pixels, 4 bytes each, as ffmpeg decodes it.
rgba() { ffmpeg -v error -i "$1" -f rawvideo -pix_fmt rgba -; }

identical=0
close=()
for picture in "${pictures[@]}"; do
  if cmp -s "$scratch/linux/$picture" "$scratch/windows/$picture"; then
    ((++identical))
    continue
  fi
  # The largest difference of any channel of any pixel, in 1/255 steps, from
  # the pictures as ffmpeg decodes them (cmp -l lists the differing bytes in octal).
  largest=$({ cmp -l <(rgba "$scratch/linux/$picture") <(rgba "$scratch/windows/$picture") || true; } | awk '
    function octal(text,  value, i) { for (i = 1; i <= length(text); i++) value = value * 8 + substr(text, i, 1); return value }
    { d = octal($2) - octal($3); if (d < 0) d = -d; if (d > most) most = d }
    END { print most + 0 }')
  [[ -n "$largest" ]] || fail "$picture: ffmpeg could not compare it"
  ((largest <= 1)) || fail "$picture differs by $largest/255"
  close+=("$picture")
done
echo "passed: ${#pictures[@]} pictures, $identical byte-identical, ${#close[@]} within 1/255 (${close[*]:-none}); sound.wav identical"
