#!/usr/bin/env bash
# Drives the real program on the X display xvfb-run gives, with xdotool keys and clicks as a user
# gives them: opens the sample project through File > Open Project, then checks that
# Ctrl+Backspace in the Font Name field and in the preview text edits the text and keeps every
# glyph, that holding the mouse on a slider's groove is one undo step, that the Delete key
# deletes the glyphs selected in the grid, and that Ctrl+A still selects them all there after a
# click on a slider. What the program holds is read back from copies saved
# with Save As.
set -euo pipefail
app=$1
sample=$2
work=$(mktemp -d)
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
cp "$sample" "$work/Sample.fontproj"

"$app" >"$work/log.txt" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
window=$(timeout 20 xdotool search --sync --name '^Quillmark - ' | head -1)
# A fixed size, so the places below are where the views lay out their controls.
xdotool windowsize --sync "$window" 1200 760
xdotool windowmove "$window" 0 0
sleep 0.5

# Places in the window at 1200 by 760: the first card of the grid (the space glyph), the Font
# Name field, the preview's text, and the right end of the editor's Advance Width slider.
first_card="322 195"
font_name="155 107"
preview_text="700 600"
advance_groove="1170 306"

# Without a window manager the keyboard focus stays nowhere once a panel closes: every key goes
# to a window that was given the focus first.
click() {
    xdotool windowfocus --sync "$window" mousemove --window "$window" $1 click 1
    sleep 0.4
}
keys() {
    xdotool windowfocus --sync "${to:-$window}" key "$@"
    sleep 0.4
}
fail() {
    echo "FAIL: $*"
    cat "$work/log.txt"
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
    xdotool windowfocus --sync "$panel" type --delay 5 "$2"
    to=$panel keys Return
}

# Saves a copy and reads back the glyph count, the font name and the space glyph's advance.
read_copy='
import json, sys
project = json.load(open(sys.argv[1]))
space = next((g for g in project["glyphs"] if g["name"] == "space"), None)
print(len(project["glyphs"]), space["advanceWidth"] if space else "none", repr(project["name"]))
'
saved_copy=0
save_copy() {
    saved_copy=$((saved_copy + 1))
    local copy="$work/copy$saved_copy.fontproj"
    keys ctrl+shift+s
    answer_panel 'Save font project' "$copy"
    for _ in $(seq 50); do [ -s "$copy" ] && break; sleep 0.1; done
    [ -s "$copy" ] || fail "Save As wrote no $copy"
    sleep 0.3
    read -r glyphs_now advance_now name_now < <(/usr/bin/python3 -c "$read_copy" "$copy")
    echo "copy $saved_copy: $glyphs_now glyphs, name $name_now, space advance $advance_now"
}

keys ctrl+o
answer_panel 'Open font project' "$work/Sample.fontproj"
find_window '^Quillmark - Sample' >/dev/null || fail "sample not opened"
sleep 1
save_copy
glyphs=$glyphs_now
advance=$advance_now
[ "$glyphs" -gt 1 ] || fail "the sample has $glyphs glyphs"

# With a glyph selected, Ctrl+Backspace deletes the previous word in a text field.
click "$first_card"
click "$font_name"
keys End ctrl+BackSpace
click "$preview_text"
keys ctrl+BackSpace Delete

# One groove hold, many page steps, one undo step.
xdotool windowfocus --sync "$window" mousemove --window "$window" $advance_groove mousedown 1
sleep 1.2
xdotool mouseup 1
sleep 0.4
save_copy
[ "$glyphs_now" = "$glyphs" ] || fail "glyphs went from $glyphs to $glyphs_now"
[ "$name_now" = "'Quillmark '" ] || fail "Ctrl+Backspace left the name $name_now"
/usr/bin/python3 -c "import sys; sys.exit(0 if $advance_now > $advance + 100 else 1)" ||
    fail "the groove hold moved the advance from $advance to $advance_now only"

click "$first_card"  # the grid takes the focus, so Ctrl+Z is the document's
keys ctrl+z
save_copy
[ "$advance_now" = "$advance" ] || fail "one undo left the advance at $advance_now"

# The Delete key in the grid deletes the selected glyph.
click "$first_card"
keys Delete
save_copy
[ "$glyphs_now" = "$((glyphs - 1))" ] || fail "Delete left $glyphs_now glyphs"

# A click on a slider leaves the focus with the grid: Ctrl+A selects every glyph there.
click "$first_card"
click "$advance_groove"
keys ctrl+a Delete
save_copy
[ "$glyphs_now" = 0 ] || fail "Ctrl+A and Delete after a slider click left $glyphs_now glyphs"
kill -0 "$pid" || fail "the program ended"
echo "desktop keys: all checks passed"
