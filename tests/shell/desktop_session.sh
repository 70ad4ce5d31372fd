# Sourced by the desktop checks that drive the program with xdotool as a user does, with the
# program, the sample project and the program's further arguments: starts the program
# (start_app.sh) with a home and settings of its own in $work, which holds a copy of the sample as
# $work/Sample.fontproj, the copies saved with Save As and the program's log; then brings in the
# clicks, keys and read-backs of desktop_actions.sh.
work=$(mktemp -d)
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cp "$2" "$work/Sample.fontproj"
settings=$work
source "$(dirname "${BASH_SOURCE[0]}")/start_app.sh" "$1" "${@:3}"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_actions.sh"
