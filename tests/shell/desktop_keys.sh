#!/usr/bin/env bash
# Drives the real program on the X display xvfb-run gives, with xdotool keys and clicks as a user
# gives them: opens the sample project through File > Open Project, then checks that
# Ctrl+Backspace in the Font Name field and in the preview text edits the text and keeps every
# glyph, that Ctrl+E starts the export from every kind of text field, that Tab reaches the grid
# and the editor and Ctrl+Tab leaves the preview text, that holding the mouse on a slider's groove
# is one undo step, that the Delete key deletes the glyphs selected in the grid, and that Ctrl+A
# still selects them all after a click on a slider. What the program holds is read back from
# copies saved with Save As; where the controls are and which has the focus, from the program.
set -euo pipefail
app=$1
sample=$2
source "$(dirname "$0")/desktop_session.sh" "$app" "$sample"

# Where the controls are, as the program lays them out on this machine's fonts: the first card
# of the grid (the space glyph), the Font Name field, the preview's text, and the right end of
# the editor's Advance Width slider (shown once a glyph is selected).
locate() {
    first_card=$(point_in firstGlyphCard 0.5 0.5)
    font_name=$(point_in Font_Name 0.5 0.5)
    preview_text=$(point_in previewTextEditor 0.5 0.5)
}

keys ctrl+o
answer_panel 'Open font project' "$work/Sample.fontproj"
find_window '^Quillmark - Sample' >/dev/null || fail "sample not opened"
sleep 1
locate
save_copy
glyphs=$glyphs_now
advance=$advance_now
[ "$glyphs" -gt 1 ] || fail "the sample has $glyphs glyphs"

# Whether a panel or an alert of the program is shown.
dialog_shown() {
    grep -qE '^(quillmarkAlert|quillmarkSavePanel|quillmarkOpenPanel) ' "$places"
}

# Ctrl+E (Export Font...) from a line, a number field and the preview text: the export starts
# (its warnings alert or its panel opens), though the fields would take the key for End.
for field in Font_Name Ascender previewTextEditor; do
    click "$(point_in "$field" 0.5 0.5)"
    keys ctrl+e
    for _ in $(seq 50); do dialog_shown && break; sleep 0.1; done
    dialog_shown || fail "Ctrl+E in $field started no export"
    for _ in $(seq 5); do
        dialog_shown || break
        xdotool key Escape
        sleep 0.6
    done
    dialog_shown && fail "the export's dialogs did not close"
done
echo "Ctrl+E starts the export from every kind of text field"

# Tab from the grid reaches its sort button, its size slider and the editor's Unicode field;
# Shift+Tab goes back. Ctrl+Tab leaves the preview text; a clicked slider takes the focus.
click "$first_card"
focus_is glyphGrid
keys Tab
focus_is glyphSortButton
keys Tab
focus_is cardSizeSlider
keys Tab
focus_is Unicode
keys shift+Tab
focus_is cardSizeSlider
click "$preview_text"
keys ctrl+Tab
grep -qx "focus previewTextEditor" "$places" && sleep 0.5
grep -qx "focus previewTextEditor" "$places" && fail "Ctrl+Tab left the focus in the preview text"
click "$(point_in fontSizeSlider 0.5 0.5)"
focus_is fontSizeSlider
echo "Tab, Ctrl+Tab and slider clicks move the focus"

# With a glyph selected, Ctrl+Backspace deletes the previous word in a text field.
click "$first_card"
advance_groove=$(point_in Advance_Width 0.97 0.5)
click "$font_name"
keys End ctrl+BackSpace
click "$preview_text"
keys ctrl+BackSpace Delete

# One groove hold, many page steps, one undo step.
xdotool windowactivate --sync "$window" mousemove --sync $advance_groove mousedown 1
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

# A clicked slider has the focus, and Ctrl+A there still selects every glyph.
click "$first_card"
click "$advance_groove"
keys ctrl+a Delete
save_copy
[ "$glyphs_now" = 0 ] || fail "Ctrl+A and Delete after a slider click left $glyphs_now glyphs"
kill -0 "$pid" || fail "the program ended"
echo "desktop keys: all checks passed"
