#!/usr/bin/env bash
# On a 1280 x 720 screen with a window manager, the window's whole frame, title bar included,
# fits the screen at first start, and again when a frame larger than the screen (as one stored on
# a larger screen) is restored: the sidebar's Export Font button stays on the screen.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$1
app_config=$(mktemp -d)
trap 'rm -rf "$app_config"' EXIT

# The frame of the running program fits the screen, and so does the export button.
check_fits() {
    wait_for_frame
    read -r fx fy fw fh < <(frame_rect)
    read -r bx by bw bh < <(place_rect exportButton)
    echo "$1: frame $fx $fy $fw $fh, export button $bx $by $bw $bh"
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1280 ] && [ $((fy + fh)) -le 720 ] ||
        { echo "FAIL: the frame runs off the screen"; exit 1; }
    [ $((by + bh)) -le 720 ] || { echo "FAIL: the export button is cut off"; exit 1; }
}

(
    source "$here/start_app.sh" "$app"
    source "$here/window_frame.sh"
    check_fits "first start"
    # Made larger than the screen, then stored as the program quits.
    xdotool windowsize --sync "$window" 1800 1100
    sleep 0.5
    read -r _ _ fw fh < <(frame_rect)
    echo "enlarged: frame $fw x $fh"
    xdotool windowactivate --sync "$window" key ctrl+q
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.1; done
    echo "FAIL: the program did not quit"
    exit 1
)
grep -q windowGeometry "$app_config"/Quillmark/*.conf || { echo "FAIL: no frame was stored"; exit 1; }
(
    source "$here/start_app.sh" "$app"
    source "$here/window_frame.sh"
    check_fits "restored"
)
echo "small screen: the frame fits at first start and when restored"
