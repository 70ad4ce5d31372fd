#!/usr/bin/env bash
# Drives the real program under Xvfb with the keyboard: a new project, Tab to the sidebar's
# Ascender field, type -350 (below the descender) and Tab away. The field must show the ascender
# the edit started with, 800, and not -35, the prefix that was accepted on the way, and the line
# that says why stays visible after the field has returned.
set -euo pipefail
app=$1
clipboard=$2
source "$(dirname "$0")/start_app.sh" "$app"
sleep 1
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 600 20

key() {
    xdotool key --clearmodifiers "$@"
    sleep 0.3
}
# What the focused field holds: it is copied and read back from the clipboard.
copied() {
    key ctrl+a ctrl+c
    "$clipboard"
}

key ctrl+n
# Tab from field to field until the one holding the default ascender; tabbing into a field
# selects its text, so typing replaces it.
found=
for _ in $(seq 1 12); do
    key Tab
    key ctrl+c
    if [ "$("$clipboard")" = 800 ]; then
        found=1
        break
    fi
done
[ -n "$found" ] || { echo "no field holds the ascender 800"; exit 1; }

xdotool type --delay 120 -- -350
sleep 0.3
typed=$(copied)
echo "typed: $typed"
[ "$typed" = -350 ]
key Tab
# The reason stays under the field a while after it has returned to 800.
place refusalLine >/dev/null || { echo "the reason went with the refused value"; exit 1; }
key shift+Tab
shown=$(copied)
echo "after leaving: $shown"
kill -0 "$pid"  # still running
[ "$shown" = 800 ]
