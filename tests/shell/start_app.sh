# Sourced by the scripts that drive the real program under xvfb-run: starts "$1" on the X display
# with settings of its own (no frame stored by an earlier run is restored), stops it on exit,
# and waits for its window; sets pid and window.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
settings=$(mktemp -d)
export XDG_CONFIG_HOME=$settings
"$1" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$settings"' EXIT
window=$(timeout 20 xdotool search --sync --name '^Quillmark - ' | head -1)
