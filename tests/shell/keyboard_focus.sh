#!/usr/bin/env bash
# The keyboard on the real window under openbox, as a user gives it with xdotool: the focus starts
# on the main content; F9 with and without a selected glyph, Ctrl+A then Delete in the grid, and
# Ctrl+N leave the focus on a control, so that typing "qz" then changes nothing; the glyph grid
# answers the arrows, Shift, Ctrl, Home, End and the Menu key as a file manager's icon view; the
# Add Kerning Pair sheet moves the focus on from picker to picker to Add Pair with Return. What
# the program holds is read back from copies saved with Save As.
set -euo pipefail
app=$1
sample=$2
source "$(dirname "$0")/desktop_session.sh" "$app" "$sample"

# Types stray letters where the focus is, then checks that it is still on $1.
type_stray() {
    focus_is "$1"
    xdotool type --delay 20 "qz"
    sleep 0.4
    focus_is "$1"
}

# The grid's line: columns, focused card and selected cards, by their place in the display order.
grid_is() {
    local line
    for _ in $(seq 30); do
        line=$(grep '^glyphCards ' "$places" || true)
        [ "$line" = "glyphCards $1" ] && return 0
        sleep 0.1
    done
    fail "the grid shows '${line#glyphCards }', not '$1'"
}

# At start: on the empty state, not in the sidebar's Font Name.
focus_is importButton
type_stray importButton
save_copy
new_name=$name_now

keys ctrl+o
answer_panel 'Open font project' "$work/Sample.fontproj"
find_window '^Quillmark - Sample' >/dev/null || fail "sample not opened"
sleep 1
save_copy
opened=$saved_copy
name=$name_now
glyphs=$glyphs_now

# F9 with the first card selected, then with none: the focus goes to the tab picker.
click "$(point_in firstGlyphCard 0.5 0.5)"
focus_is glyphGrid
keys F9
type_stray glyphsSegment
keys F9
focus_is glyphGrid
keys ctrl+Escape
focus_is glyphGrid
keys F9
type_stray glyphsSegment
keys F9
save_copy
cmp -s "$work/copy$opened.fontproj" "$work/copy$saved_copy.fontproj" ||
    fail "typing after F9 changed the project: $(diff "$work/copy$opened.fontproj" "$work/copy$saved_copy.fontproj" | head -5)"
echo "F9 with and without a selected glyph leaves the focus out of the fields"

# The grid's keys.
click "$(point_in firstGlyphCard 0.5 0.5)"
columns=$(awk '$1 == "glyphCards" { print $3; exit }' "$places")
[ "${columns:-0}" -ge 2 ] || fail "the grid shows ${columns:-no} columns"
last=$((glyphs - 1))
grid_is "columns $columns focus 0 selected 0"
keys Right
grid_is "columns $columns focus 1 selected 1"
keys Down
grid_is "columns $columns focus $((1 + columns)) selected $((1 + columns))"
keys Up Left
grid_is "columns $columns focus 0 selected 0"
keys End
grid_is "columns $columns focus $last selected $last"
keys Home shift+Right shift+Right
grid_is "columns $columns focus 2 selected 0,1,2"
keys ctrl+Right ctrl+Right
grid_is "columns $columns focus 4 selected 0,1,2"
keys ctrl+space
grid_is "columns $columns focus 4 selected 0,1,2,4"
read -r cx cy < <(place focusedGlyphCard)
keys Menu
read -r mx my _ < <(place_rect glyphContextMenu) || fail "the Menu key opened no context menu"
[ $((mx - cx)) -ge -2 ] && [ $((mx - cx)) -le 2 ] && [ $((my - cy)) -ge -2 ] && [ $((my - cy)) -le 2 ] ||
    fail "the menu opened at $mx $my, not at the card's centre $cx $cy"
xdotool key Escape
sleep 0.4
keys shift+F10
place_rect glyphContextMenu >/dev/null || fail "Shift+F10 opened no context menu"
xdotool key Escape
sleep 0.4
grid_is "columns $columns focus 4 selected 0,1,2,4"
# What the keys selected is what Delete deletes: Right from the first card (the space glyph)
# selects the second; Undo brings it back.
keys Home Right Delete
save_copy
[ "$glyphs_now" = $((glyphs - 1)) ] && [ "$advance_now" != none ] ||
    fail "Right, Delete left $glyphs_now of $glyphs glyphs, space advance $advance_now"
keys ctrl+z
echo "the grid answers the arrows, Home, End, Shift, Ctrl, Ctrl+Space, Menu and Shift+F10"

# The Add Kerning Pair sheet: Return in the left picker, in the right one, then on Add Pair.
click "$(point_in kerningSegment 0.5 0.5)"
click "$(point_in addKerningPairButton 0.5 0.5)"
sheet=$(find_window '^Add Kerning Pair$') || fail "no Add Kerning Pair sheet"
sleep 0.3
focus_is Left_Glyph
to=$sheet keys Return
focus_is Right_Glyph
to=$sheet keys Return
focus_is addPairButton
to=$sheet keys Escape
echo "the Add Kerning Pair sheet moves the focus from picker to picker to Add Pair"

# Every glyph deleted from the grid: the empty state's button takes the focus; Undo brings the
# glyphs back with the name they had.
click "$(point_in glyphsSegment 0.5 0.5)"
click "$(point_in firstGlyphCard 0.5 0.5)"
keys ctrl+a Delete
type_stray importButton
keys ctrl+z
save_copy
[ "$glyphs_now" = "$glyphs" ] || fail "Undo brought back $glyphs_now of $glyphs glyphs"
[ "$name_now" = "$name" ] || fail "typing after Delete renamed the font from $name to $name_now"

# A new project: the same.
keys ctrl+n
type_stray importButton
save_copy
[ "$name_now" = "$new_name" ] || fail "typing after Ctrl+N renamed the font from $new_name to $name_now"
echo "Ctrl+A, Delete and Ctrl+N leave the focus on the empty state"
kill -0 "$pid" || fail "the program ended"
echo "keyboard focus: all checks passed"
