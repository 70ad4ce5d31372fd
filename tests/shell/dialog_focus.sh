#!/usr/bin/env bash
# Closes the program's dialogs on the real window under openbox as a user does, then types: the
# focus is back where it was when the dialog opened (the tab picker, which took it when the glyph
# tab went), so the typed letters never rename the font. Checked after the Add Kerning Pair sheet
# (Escape, Add Pair), the Import panel, and Open's panel followed by its failure alert, and a
# whole export (its alert, panel and sheet); once, the window gave the focus to Font Name.
set -euo pipefail
app=$1
sample=$2
source "$(dirname "$0")/desktop_session.sh" "$app" "$sample"
printf '{ not a project' >"$work/Broken.fontproj"

keys ctrl+o
answer_panel 'Open font project' "$work/Sample.fontproj"
find_window '^Quillmark - Sample' >/dev/null || fail "sample not opened"
sleep 1
save_copy
name=$name_now

# Types letters where the focus is, then checks that it is on $1 and the name is unchanged.
typed=0
type_and_check() {
    focus_is "$1"
    xdotool type --delay 20 "qz"
    typed=$((typed + 1))
    sleep 0.4
    focus_is "$1"
}

# Back to the kerning tab through the glyph tab, with clicks: the glyph grid that had the focus
# is gone with its tab, and the tab picker has it.
unfocus() {
    click "$(point_in tabPicker 0.25 0.5)"
    click "$(point_in tabPicker 0.75 0.5)"
    place addKerningPairButton >/dev/null
    focus_is kerningSegment
}
unfocus

# The sheet, opened with a click on +, closed with Escape and with Add Pair (Return picks the
# left glyph, the right one, then presses Add Pair).
for close in Escape "Return Return Return"; do
    click "$(point_in addKerningPairButton 0.5 0.5)"
    sheet=$(find_window '^Add Kerning Pair$') || fail "no Add Kerning Pair sheet"
    sleep 0.3
    # One key or several, split into words.
    to=$sheet keys $close
    type_and_check kerningSegment
done
echo "the Add Kerning Pair sheet gives the focus back"

# A panel opened with the menu's key: the focus goes back to the tab picker.
unfocus
keys ctrl+i
panel=$(find_window 'Import') || fail "no Import panel"
sleep 0.3
to=$panel keys Escape
type_and_check kerningSegment

# Open's panel, then its alert about the broken file: the focus goes back to where it was before
# the panel.
unfocus
keys ctrl+o
answer_panel 'Open font project' "$work/Broken.fontproj"
for _ in $(seq 50); do grep -q '^quillmarkAlert ' "$places" && break; sleep 0.1; done
grep -q '^quillmarkAlert ' "$places" || fail "no alert about the broken project"
xdotool key Escape
sleep 0.4
type_and_check kerningSegment
echo "the Import panel, and Open's panel and alert, give the focus back"

# A whole export: its warnings alert, its panel and its sheet, closed with Escape once the font
# is written.
unfocus
export_to "$work/Focus.otf"
sheet=$(find_window '^Export Font$') || fail "no export sheet"
for _ in $(seq 100); do [ -s "$work/Focus.otf" ] && break; sleep 0.1; done
[ -s "$work/Focus.otf" ] || fail "the export wrote no font"
sleep 1  # the result shows
to=$sheet keys Escape
type_and_check kerningSegment
echo "an export's alert, panel and sheet give the focus back"

save_copy
[ "$name_now" = "$name" ] || fail "typing after $typed dialogs renamed the font from $name to $name_now"
kill -0 "$pid" || fail "the program ended"
echo "dialog focus: all checks passed"
