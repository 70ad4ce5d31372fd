#!/usr/bin/env bash
# On a small screen with a window manager (1280 x 720, or 900 x 600, less tall than the window's
# least size), the window's whole frame, title bar included, fits the screen at first start, and
# again when a frame larger than the screen (as one stored on a larger screen) is restored: the
# sidebar's Export Font button is on the screen or, where the sidebar is too short for it, scrolled
# into view with the wheel. A project given ($2) opens at start.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$1
project=("${@:2}")
app_config=$(mktemp -d)
trap 'rm -rf "$app_config"' EXIT

# The frame of the running program fits the screen, and the export button can be reached.
check_fits() {
    wait_for_frame
    local sw sh fx fy fw fh bx by bw bh sx sy swidth sheight
    read -r sw sh < <(xdotool getdisplaygeometry)
    read -r fx fy fw fh < <(frame_rect)
    read -r bx by bw bh < <(place_rect exportButton)
    echo "$1: screen $sw x $sh, frame $fx $fy $fw $fh, export button $bx $by $bw $bh"
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$sw" ] && [ $((fy + fh)) -le "$sh" ] ||
        { echo "FAIL: the frame runs off the screen"; exit 1; }
    read -r sx sy swidth sheight < <(place_rect projectSidebar)
    if [ $((by + bh)) -gt $((sy + sheight)) ]; then
        # The sidebar is too short: its column scrolls.
        xdotool mousemove --sync $((sx + swidth / 2)) $((sy + sheight / 2))
        for _ in $(seq 20); do xdotool click 5; done
        sleep 0.5
        read -r bx by bw bh < <(place_rect exportButton)
        echo "$1: scrolled, export button $bx $by $bw $bh"
    fi
    [ "$by" -ge "$sy" ] && [ $((by + bh)) -le $((sy + sheight)) ] && [ $((by + bh)) -le "$sh" ] ||
        { echo "FAIL: the export button is cut off"; exit 1; }
}

(
    source "$here/start_app.sh" "$app" "${project[@]}"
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
    source "$here/start_app.sh" "$app" "${project[@]}"
    source "$here/window_frame.sh"
    check_fits "restored"
)
echo "small screen: the frame fits at first start and when restored"
