# Sourced by the desktop checks after start_app.sh: keys to a window, failing with the program's
# log, finding a window by its name and answering a file panel.

# Keys go to a window that is given the focus first: $to, else the program's window.
keys() {
    xdotool windowactivate --sync "${to:-$window}" key "$@"
    sleep 0.4
}
fail() {
    echo "FAIL: $*"
    cat "$settings/app.log"
    exit 1
}

# The first shown window whose name matches, once it is there (a search can meet a window
# that is just going away, so it is asked again).
find_window() {
    local found
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$found" ] && echo "$found" && return 0
        sleep 0.1
    done
    return 1
}

# Answers a file panel: waits for it, types the path and presses Return.
answer_panel() {
    local panel
    panel=$(find_window "$1") || fail "no panel $1"
    sleep 0.5
    xdotool windowactivate --sync "$panel" type --delay 5 "$2"
    to=$panel keys Return
}
