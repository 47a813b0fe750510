#!/usr/bin/env bash
# Plays the show from the repository root, where res/ and res.vnt are made.
# Without any display (no X11, no Wayland) it renders the show to a video file
# instead, since there is no screen to play it on.
set -euo pipefail
bin=$1
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: rendering the show to vantaris.mp4 instead of playing it."
  exec "$bin" -capture vantaris.mp4
fi
exec "$bin"
