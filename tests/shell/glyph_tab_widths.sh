#!/usr/bin/env bash
# On the real program under a window manager, with the sample project open and a glyph selected,
# the window is set to the sizes of common screens, from the smallest it allows up: at each the
# widths of the glyph grid, the metrics panel, the canvas and the sidebar are printed, and the
# canvas must keep room to show the glyph while the grid stays within its limits. The window
# comes down to 900 x 600. $2, when given, gets a screenshot at 1280 x 720; $3, when given, the
# rectangles of the named widgets at 1920 x 1080.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$1
shot=${2:-}
wide_places=${3:-}
source "$here/start_app.sh" "$app"
source "$here/window_frame.sh"
work=$settings
source "$here/desktop_actions.sh"
wait_for_frame

# Sets the window's client area to $1 x $2 and waits until the program has laid it out anew.
set_size() {
    xdotool windowsize --sync "$window" "$1" "$2"
    sleep 0.8
}

# The glyph is chosen on the widest window, where the grid's columns do not depend on the rule
# that shares the width.
set_size 1920 1080
click "$(point_in sampleButton 0.5 0.5)"
place glyphGridCells >/dev/null || fail "the sample did not open"
sleep 0.5
# The card under the first (the first is the space glyph, which draws nothing).
click "$(point_in firstGlyphCard 0.5 1.6)"
place glyphCanvas >/dev/null || fail "no glyph editor after a click on a card"

# The width of the shown widget named $1; 0 when it has no room at all.
width_of() {
    awk -v name="$1" '$1 == name { print $4; found = 1; exit } END { if (!found) print 0 }' \
        "$places"
}

status=0
expect() {
    if ! eval "$1"; then
        echo "FAIL at ${size}: $2"
        status=1
    fi
}

printf '%-10s %-10s %5s %7s %6s %7s\n' size window grid metrics canvas sidebar
for size in 900x600 1024x768 1280x720 1366x768 1440x900 1920x1080; do
    set_size "${size%x*}" "${size#*x}"
    read -r _ _ ww wh < <(place_rect mainWindow)
    grid=$(width_of glyphGrid)
    metrics=$(width_of metricsPanel)
    canvas=$(width_of glyphCanvas)
    sidebar=$(width_of projectSidebar)
    printf '%-10s %-10s %5d %7d %6d %7d\n' "$size" "${ww}x$wh" "$grid" "$metrics" "$canvas" "$sidebar"
    expect '[ "$grid" -ge 300 ] && [ "$grid" -le 600 ]' "the grid is $grid wide"
    expect '[ "$metrics" -eq 280 ] && [ "$sidebar" -eq 240 ]' "the panels are $metrics and $sidebar"
    case $size in
        900x600) expect '[ "${ww}x$wh" = 900x600 ]' "the window stays at ${ww}x$wh" ;;
        1024x768) expect '[ "$canvas" -ge 150 ]' "the canvas is $canvas wide" ;;
        1280x720)
            expect '[ "$canvas" -ge 400 ]' "the canvas is $canvas wide"
            [ -z "$shot" ] || import -window "$window" "$shot"
            ;;
        1366x768) expect '[ "$canvas" -ge 450 ]' "the canvas is $canvas wide" ;;
        1920x1080)
            expect '[ "$grid" -eq 600 ]' "the grid is $grid wide"
            [ -z "$wide_places" ] || grep -v '^focus ' "$places" >"$wide_places"
            ;;
    esac
    # The sidebar's export button stays within the window.
    read -r _ by _ bh < <(place_rect exportButton)
    read -r _ wy _ _ < <(place_rect mainWindow)
    expect '[ $((by + bh)) -le $((wy + wh)) ]' "the export button is cut off"
done
[ "$status" -eq 0 ] || exit 1
echo "glyph tab widths: the canvas keeps room at every size"
