#!/usr/bin/env bash
# Installs the build into a fresh prefix and opens a project as a file manager does, on the X
# display xvfb-run gives, under a window manager. The type of project files the install brings is
# valid by freedesktop's own DTD (the one the installed shared-mime-info database carries); once
# the databases are built, GIO (the file managers' library) gives a .fontproj file that type, a
# kind of application/json, names the desktop entry as the program for it, and opening the file
# starts the installed program on it: the window's title names the project.
set -euo pipefail
build=$1
sample=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
prefix=$root/prefix
opened_pid=
trap '[ -z "$opened_pid" ] || kill "$opened_pid" 2>/dev/null || true; [ -z "${wm_pid:-}" ] || kill "$wm_pid" 2>/dev/null || true; rm -rf "$root"' EXIT
fail() {
    echo "FAIL: $*"
    [ ! -s "$root/app.log" ] || cat "$root/app.log"
    exit 1
}
type=application/x-quillmark-project
cmake --install "$build" --prefix "$prefix" >/dev/null
package=$prefix/share/mime/packages/quillmark.xml
[ -s "$package" ] || fail "the install has no share/mime/packages/quillmark.xml"

# freedesktop's DTD of a MIME package, from the start of the shared database's own package.
sed -n '/^<!DOCTYPE mime-info \[/,/^\]>/p' /usr/share/mime/packages/freedesktop.org.xml |
    sed '1d;$d' >"$root/mime-info.dtd"
[ -s "$root/mime-info.dtd" ] || fail "freedesktop.org.xml carries no DTD"
xmllint --noout --dtdvalid "$root/mime-info.dtd" "$package" || fail "quillmark.xml is not valid"
echo "quillmark.xml is valid by freedesktop's DTD"

# The desktop as a file manager sees it: the install's data first, no data of the user's.
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$root/home/data
export XDG_CONFIG_HOME=$root/home/config XDG_RUNTIME_DIR=$root/runtime HOME=$root/home
export PATH=$prefix/bin:$PATH
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"

project="$root/My Font.fontproj"
cp "$sample" "$project"
found=$(gio info -a standard::content-type "$project" | sed -n 's/^ *standard::content-type: //p')
[ "$found" = "$type" ] || fail "a .fontproj file is of type '$found', not $type"
grep -qx "$type application/json" "$prefix/share/mime/subclasses" ||
    fail "$type is no kind of application/json: $(cat "$prefix/share/mime/subclasses")"
programs=$(gio mime "$type")
grep -qx "Default application for “$type”: quillmark.desktop" <<<"$programs" ||
    fail "the program for $type is not quillmark.desktop: $programs"
echo "a .fontproj file is $type, a kind of application/json, opened by quillmark.desktop"

source "$here/window_manager.sh"
export QT_QPA_PLATFORM=xcb
gio open "$project" >"$root/app.log" 2>&1
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillmark - ' | head -1) ||
    fail "opening the file started no program"
opened_pid=$(xdotool getwindowpid "$window")
[ "$(readlink "/proc/$opened_pid/exe")" = "$prefix/bin/quillmark" ] ||
    fail "the window is not the installed program's but $(readlink "/proc/$opened_pid/exe")"
for _ in $(seq 200); do
    [ "$(xdotool getwindowname "$window")" = "Quillmark - My Font" ] && break
    sleep 0.1
done
[ "$(xdotool getwindowname "$window")" = "Quillmark - My Font" ] ||
    fail "the program opened without the project: its title is $(xdotool getwindowname "$window")"
echo "opening My Font.fontproj starts the installed program on it"
