# Sourced by the desktop checks under xvfb-run: starts openbox on the display, as a desktop has a
# window manager, and waits until it manages the screen; sets wm_pid (empty when one was running).
# A running one names a check window on the root, and that window names itself; the root's
# property alone may be left over from a window manager that has quit.
wm_running() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # *//p')
    [ -n "$id" ] && xprop -id "$id" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # $id"
}
wm_pid=
if ! wm_running; then
    wm_log=$(mktemp)
    openbox --sm-disable >"$wm_log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do wm_running && break; sleep 0.1; done
    wm_running || { echo "the window manager did not start"; cat "$wm_log"; exit 1; }
    rm -f "$wm_log"
fi
