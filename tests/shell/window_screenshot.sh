#!/usr/bin/env bash
# Starts the real program on the X display xvfb-run gives, waits for its window and saves a
# screenshot of it; fails when no window appears, the picture is blank, or the window does not
# open at its default size within the 1280 x 800 screen.
set -euo pipefail
app=$1
shot=$2
source "$(dirname "$0")/start_app.sh" "$app"
sleep 1.5
import -window "$window" "$shot"
kill -0 "$pid"  # still running
colours=$(convert "$shot" -format '%k' info:)
size=$(convert "$shot" -format '%w %h' info:)
echo "screenshot $shot: $size, $colours colours"
read -r width height <<<"$size"
# 1440 x 900 limited to the screen (Xvfb has no panels, so all of it is free).
[ "$width" -eq 1280 ] && [ "$height" -eq 800 ] && [ "$colours" -gt 16 ]
