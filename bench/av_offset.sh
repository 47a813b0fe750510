#!/usr/bin/env bash
# The show's flashes against the sound heard through a PulseAudio server of its
# own, measured from outside the program (tests/sync/av_offset.py), from music
# order 9 to the last flash (15 flashes, about two minutes a run):
#   av_offset_ms               our own sound-server output, on a quiet machine, and
#                              its underruns (av_underruns_quiet)
#   av_offset_320x240_ms       the same in a 320x240 window, where the software
#                              renderer draws most pictures within a 60 Hz frame:
#                              the sync measured rather than the renderer's speed
#   av_offset_uncorrected_ms   SDL's pulseaudio driver and its fixed guess (the old rule)
#   av_offset_latency100_ms    our output with the server asked for 100 ms (PULSE_LATENCY_MSEC)
#   av_offset_uncorrected_latency100_ms   the old rule with the server asked for 100 ms
#   av_offset_under_load_ms    our output with a busy loop on every core, and its underruns
#   av_offset_under_load_server_realtime_ms   the same with the sound server's main
#                              thread real-time too: the dropouts under load are the
#                              server's own main thread starving (it passes our sound
#                              to its sink's thread, which is real-time already)
#   windows_av_offset_ms       the Windows program (the release zip's, `make windows`)
#                              under Wine, through its own WASAPI output and Wine's
#                              winepulse into the same server, and its underruns
#   windows_av_offset_under_load_ms   the same with a busy loop on every core
#   windows_av_offset_sdl_ms   the Windows program through SDL's output (the old rule)
#   bench_av_offset PROGRAM SOURCE_FOLDER
set -euo pipefail
program=$1
cd "$2"
windows=build-windows/dist/vantaris.exe
[[ -f $windows ]] || { echo "bench_av_offset: no $windows: run 'make windows' first" >&2; exit 1; }
measure=(tests/sync/av_offset.py --from 9)
"${measure[@]}" --goal --underruns-line --underruns-name av_underruns_quiet "$program"
"${measure[@]}" --goal --mode 320x240 --name av_offset_320x240_ms "$program"
"${measure[@]}" --sdl --name av_offset_uncorrected_ms "$program"
"${measure[@]}" --latency-msec 100 --name av_offset_latency100_ms "$program"
"${measure[@]}" --latency-msec 100 --sdl --name av_offset_uncorrected_latency100_ms "$program"
"${measure[@]}" --load --underruns-line --name av_offset_under_load_ms "$program"
"${measure[@]}" --load --realtime-server --underruns-line --underruns-name av_underruns_server_realtime \
  --name av_offset_under_load_server_realtime_ms "$program"
"${measure[@]}" --goal --underruns-line --underruns-name windows_av_underruns_quiet --name windows_av_offset_ms "$windows"
"${measure[@]}" --load --underruns-line --underruns-name windows_av_underruns_under_load \
  --name windows_av_offset_under_load_ms "$windows"
"${measure[@]}" --sdl --underruns-line --underruns-name windows_sdl_av_underruns_quiet --name windows_av_offset_sdl_ms \
  "$windows"
