#!/usr/bin/env bash
# Starts the real program on the X display xvfb-run gives, waits for its window and saves a
# screenshot of it; fails when no window appears or the picture is blank.
set -euo pipefail
app=$1
shot=$2
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$app" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --name '^Quillmark - ' | head -1)
sleep 1.5
import -window "$window" "$shot"
kill -0 "$pid"  # still running
colours=$(convert "$shot" -format '%k' info:)
size=$(convert "$shot" -format '%w %h' info:)
echo "screenshot $shot: $size, $colours colours"
read -r width height <<<"$size"
[ "$width" -ge 900 ] && [ "$height" -ge 600 ] && [ "$colours" -gt 16 ]
