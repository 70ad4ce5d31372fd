#!/usr/bin/env bash
# Drives the real program with xdotool: an edit puts the modified mark in the title; Ctrl+Q,
# Alt+F4, Ctrl+N and Ctrl+O each ask before the work is dropped, and Escape keeps the window and
# the work; Save then quits with the edit in the file; Don't Save quits without it; after a kill
# the next start offers the recovery copy and Recover brings the edit back; nothing is asked when
# nothing changed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$1
sample=$2
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
export HOME=$files/home
mkdir -p "$HOME"
app_config=$files/config
app_state=$files/state
project=$files/Sample.fontproj
cp "$sample" "$project"
project_name() {
    /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["name"])' "$project"
}
recovery_copies() {
    find "$app_state/quillmark/recovery" -name project.fontproj 2>/dev/null | wc -l
}

# Starts the program on the project; brings in the clicks and keys.
start() {
    source "$here/start_app.sh" "$app" "$@"
    work=$settings
    source "$here/desktop_actions.sh"
    find_window '^Quillmark - Sample' >/dev/null || fail "the project did not open"
    place firstGlyphCard >/dev/null || fail "no glyphs are shown"
}
title_is() {
    for _ in $(seq 30); do
        [ "$(xdotool getwindowname "$window")" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the title is \"$(xdotool getwindowname "$window")\", not \"$1\""
}
# Types a new font name and leaves the field, as a user does.
rename_font() {
    click "$(point_in Font_Name 0.5 0.5)"
    keys ctrl+a
    xdotool type --delay 20 "$1"
    click "$(point_in Ascender 0.5 0.5)"
}
# Waits for the question with this text to be shown.
asked() {
    for _ in $(seq 50); do
        grep -qF "alert $1 / If you don't save, your changes will be lost." "$places" && return 0
        sleep 0.1
    done
    fail "no question \"$1\" was asked"
}
no_alert_left() {
    for _ in $(seq 30); do
        grep -q '^alert ' "$places" || return 0
        sleep 0.1
    done
    fail "an alert is still shown"
}
quits() {
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    fail "the program did not quit ($1)"
}
closing="Save changes to “Sample” before closing?"
opening="Save changes to “Sample” before opening another project?"

# Nothing changed (fields visited, nothing typed): Ctrl+Q quits at once.
(
    start "$project"
    title_is "Quillmark - Sample"
    click "$(point_in Font_Name 0.5 0.5)"
    click "$(point_in Ascender 0.5 0.5)"
    click "$(point_in firstGlyphCard 0.5 0.5)"
    title_is "Quillmark - Sample"
    keys ctrl+q
    quits "nothing changed"
    ! grep -q '^alert ' "$places" || fail "a question came though nothing changed"
    echo "unchanged: Ctrl+Q quits without a question"
)

# Each way of dropping the work asks; Escape keeps all; Save quits with the edit in the file.
(
    start "$project"
    rename_font "Edited Name"
    title_is "Quillmark - Sample*"
    for way in ctrl+q alt+F4 ctrl+n ctrl+o; do
        keys "$way"
        case $way in ctrl+n | ctrl+o) asked "$opening" ;; *) asked "$closing" ;; esac
        xdotool key Escape
        no_alert_left
        kill -0 "$pid" 2>/dev/null || fail "$way with Escape ended the program"
        [ "$way" != ctrl+o ] || ! find_window 'Open font project' >/dev/null 2>&1 ||
            fail "$way opened the panel"
        title_is "Quillmark - Sample*"
        echo "$way: asked, and Escape kept the work"
    done
    [ "$(project_name)" != "Edited Name" ] || fail "the file changed without a save"
    keys ctrl+q
    asked "$closing"
    xdotool key Return
    quits "Save"
    [ "$(project_name)" = "Edited Name" ] || fail "Save wrote \"$(project_name)\""
    [ "$(recovery_copies)" = 0 ] || fail "a recovery copy was left after a normal quit"
    echo "Save: the file holds the edit and the program quit"
)

# Don't Save quits and leaves the file as it was.
(
    start "$project"
    rename_font "Dropped Name"
    keys ctrl+q
    asked "$closing"
    click "$(point_in "Don't_Save" 0.5 0.5)"
    quits "Don't Save"
    [ "$(project_name)" = "Edited Name" ] || fail "Don't Save wrote \"$(project_name)\""
    echo "Don't Save: the program quit and the file kept what was saved"
)

# A kill after the recovery copy was written: the next start offers it; Recover brings it back.
(
    start "$project"
    rename_font "Recovered Name"
    for _ in $(seq 450); do [ "$(recovery_copies)" = 1 ] && break; sleep 0.1; done
    [ "$(recovery_copies)" = 1 ] || fail "no recovery copy 30 s after the edit"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    echo "killed with a recovery copy"
)
(
    source "$here/start_app.sh" "$app"
    work=$settings
    source "$here/desktop_actions.sh"
    for _ in $(seq 100); do grep -q '^alert Recover Unsaved Work? / ' "$places" && break; sleep 0.1; done
    grep '^alert Recover Unsaved Work? / ' "$places" | grep -qF '“Sample”' ||
        fail "no offer to recover the work on Sample"
    xdotool key Return
    no_alert_left
    title_is "Quillmark - Sample*"
    keys ctrl+s
    for _ in $(seq 50); do [ "$(project_name)" = "Recovered Name" ] && break; sleep 0.1; done
    [ "$(project_name)" = "Recovered Name" ] || fail "Save after Recover wrote \"$(project_name)\""
    title_is "Quillmark - Sample"
    keys ctrl+q
    quits "after the recovered work was saved"
    [ "$(recovery_copies)" = 0 ] || fail "the recovery copy outlived the save"
    echo "Recover: the edit came back, and Save wrote it where it belongs"
)
echo "unsaved work: all checks passed"
