# Sourced after start_app.sh: the program's window with the frame the window manager puts around
# it, as the screen shows it.

# x y width height of the whole frame, from the client area and the window manager's extents.
frame_rect() {
    local X Y WIDTH HEIGHT extents left right top bottom
    # xwininfo's absolute place of the client area (xdotool's counts the frame twice).
    read -r X Y WIDTH HEIGHT < <(xwininfo -id "$window" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    echo $((X - left)) $((Y - top)) $((WIDTH + left + right)) $((HEIGHT + top + bottom))
}

# Waits until the window manager has framed the window and the program has fitted itself in.
wait_for_frame() {
    local last= now
    for _ in $(seq 100); do
        if xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            now=$(frame_rect)
            [ "$now" = "$last" ] && return 0
            last=$now
        fi
        sleep 0.2
    done
    echo "the window was never framed (window '$window', last frame '$last')"
    xprop -id "$window" _NET_FRAME_EXTENTS WM_STATE 2>&1 | head -3
    return 1
}
