# Sourced by the scripts that drive the real program under xvfb-run: starts a window manager
# (openbox, as a desktop has one) and waits until it manages the screen, then starts "$1" on the
# X display with settings of its own (no frame stored by an earlier run is restored) and the further
# arguments, stops both on exit, and waits for the program's window; sets pid and window. The program writes where its
# named widgets are to $places; place NAME prints the centre of one, once it is shown.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
settings=${settings:-$(mktemp -d)}
export XDG_CONFIG_HOME=${app_config:-$settings}  # app_config: settings kept across runs
export XDG_STATE_HOME=${app_state:-$settings/state}  # app_state: recovery copies kept across runs
places=$settings/widget-places.txt
export QUILLMARK_WIDGET_PLACES=$places

source "$(dirname "${BASH_SOURCE[0]}")/window_manager.sh"

"$1" "${@:2}" >"$settings/app.log" 2>&1 &
pid=$!
trap 'kill "$pid" $wm_pid 2>/dev/null || true; rm -rf "$settings"' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillmark - ' | head -1)

# The centre of the first shown widget named $1 (an object name, or an accessible name with '_'
# for spaces), on the screen; waits up to 10 s for it to be laid out.
place() {
    local line
    for _ in $(seq 100); do
        line=$(awk -v name="$1" '$1 == name && $4 > 0 && $5 > 0 { print; exit }' "$places" 2>/dev/null || true)
        if [ -n "$line" ]; then
            awk '{ printf "%d %d\n", $2 + $4 / 2, $3 + $5 / 2 }' <<<"$line"
            return 0
        fi
        sleep 0.1
    done
    echo "no widget $1 is shown" >&2
    return 1
}
# The rectangle (x y width height) of the first shown widget named $1.
place_rect() {
    place "$1" >/dev/null || return 1
    awk -v name="$1" '$1 == name && $4 > 0 && $5 > 0 { print $2, $3, $4, $5; exit }' "$places"
}
