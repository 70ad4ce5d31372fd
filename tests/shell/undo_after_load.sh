#!/usr/bin/env bash
# Drives the real program with xdotool: each load (Open Project with Ctrl+O, New Project with
# Ctrl+N, the empty state's Open Sample Project button, an Open Recent entry through the File
# menu's keys) comes while the Font Name field is in the middle of an edit; then another field is
# clicked and Ctrl+Z pressed. The loaded document keeps its name: a copy saved with Save As holds
# it, not the name the previous document had when the edit began.
set -euo pipefail
app=$1
sample=$2
source "$(dirname "$0")/desktop_session.sh" "$app" "$sample"
sample_name=$(/usr/bin/python3 -c 'import json, sys; print(repr(json.load(open(sys.argv[1]))["name"]))' "$sample")

# After a load: another field takes the focus, Ctrl+Z, and a saved copy holds the loaded name.
undo_keeps_name() {
    click "$(point_in Ascender 0.5 0.5)"
    keys ctrl+z
    save_copy
    [ "$name_now" = "$2" ] || fail "after $1, Ctrl+Z made the name $name_now, not $2"
    echo "$1: the name stays $2"
}

# The document gets a name of its own (one undo step), then an edit of Font Name begins with it.
begin_name_edit() {
    click "$(point_in Font_Name 0.5 0.5)"
    keys ctrl+a
    xdotool type --delay 20 "$1"
    click "$(point_in Ascender 0.5 0.5)"
    click "$(point_in Font_Name 0.5 0.5)"
}

# At start-up the focus is on the empty state; a click in Font Name begins an edit there.
focus_is importButton
click "$(point_in Font_Name 0.5 0.5)"
focus_is Font_Name
keys ctrl+o
answer_panel 'Open font project' "$work/Sample.fontproj"
find_window '^Quillmark - Sample$' >/dev/null || fail "the sample did not open"
undo_keeps_name "Open Project" "$sample_name"

begin_name_edit "Before New"
keys ctrl+n
place sampleButton >/dev/null || fail "no new project: the empty state is not shown"
undo_keeps_name "New Project" "'My Font'"

# The button takes the focus from the field before it opens the sample.
begin_name_edit "Before Sample"
click "$(point_in sampleButton 0.5 0.5)"
place firstGlyphCard >/dev/null || fail "the sample did not open"
undo_keeps_name "Open Sample Project" "$sample_name"

# The File menu's popup does not end the edit. The first recent entry is the last copy saved.
begin_name_edit "Before Recent"
keys alt+f
keys Down Down Down Down Down
keys Right
keys Return
find_window "^Quillmark - copy$saved_copy\$" >/dev/null || fail "the recent copy did not open"
undo_keeps_name "Open Recent" "$sample_name"
kill -0 "$pid" || fail "the program ended"
echo "undo after load: all checks passed"
