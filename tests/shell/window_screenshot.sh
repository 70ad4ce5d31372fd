#!/usr/bin/env bash
# Starts the real program on the X display xvfb-run gives, under a window manager, waits for its
# window and saves a screenshot of it; fails when no window appears, the picture is blank, or the
# window does not open at its default size limited to the screen, frame included.
set -euo pipefail
app=$1
shot=$2
source "$(dirname "$0")/start_app.sh" "$app"
source "$(dirname "$0")/window_frame.sh"
wait_for_frame
import -window "$window" "$shot"
kill -0 "$pid"  # still running
colours=$(convert "$shot" -format '%k' info:)
size=$(convert "$shot" -format '%w %h' info:)
echo "screenshot $shot: $size, $colours colours; frame $(frame_rect)"
read -r width height <<<"$size"
[ "$colours" -gt 16 ]
# 1440 x 900 limited to the 1280 x 800 screen (Xvfb has no panels, so all of it is free): the
# frame fills the screen's width and fits its height.
read -r fx fy fw fh < <(frame_rect)
[ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1280 ] && [ $((fy + fh)) -le 800 ]
[ "$fw" -eq 1280 ] && [ "$width" -lt 1280 ] && [ "$height" -lt 800 ]
