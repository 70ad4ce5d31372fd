# Sourced by the desktop checks once start_app.sh has started the program with its files in
# $work: gives clicks and keys to the program's window, finds windows by name, answers its file
# panels by typing a path, and reads back what it holds from copies saved with Save As.

# The point at fractions $2, $3 of widget $1's rectangle, on the screen.
point_in() {
    local rect
    rect=$(place_rect "$1") || fail "no $1 on the screen"
    awk -v fx="$2" -v fy="$3" '{ printf "%d %d\n", $1 + $3 * fx, $2 + $4 * fy }' <<<"$rect"
}

# Moves the pointer to the place "x y". xdotool's mousemove --sync waits for the pointer to move,
# and where it is there already, gives up only after some 15 s, before the rest of its command.
point_at() {
    local x y
    read -r x y <<<"$1"
    if [ "$(xdotool getmouselocation | cut -d' ' -f1-2)" != "x:$x y:$y" ]; then
        xdotool mousemove --sync "$x" "$y"
    fi
}

# Every key goes to a window that was given the focus first; places are on the screen.
click() {
    xdotool windowactivate --sync "$window"
    point_at "$1"
    xdotool click 1
    sleep 0.4
}
keys() {
    xdotool windowactivate --sync "${to:-$window}" key "$@"
    sleep 0.4
}
fail() {
    echo "FAIL: $*"
    cat "$work/app.log"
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
    xdotool windowactivate --sync "$panel" type --delay 5 "$2"
    to=$panel keys Return
}

# Starts an export to $1 with Ctrl+E: passes its warnings with Export Anyway when they come,
# then answers its panel.
export_to() {
    keys ctrl+e
    for _ in $(seq 50); do
        grep -qE '^(quillmarkAlert|quillmarkSavePanel) ' "$places" && break
        sleep 0.1
    done
    if grep -q '^quillmarkAlert ' "$places"; then  # the export's warnings: Export Anyway
        xdotool key Return
        sleep 0.4
    fi
    answer_panel '^Export font' "$1"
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

# The widget that has the keyboard focus, as the program last wrote it.
focus_is() {
    for _ in $(seq 30); do
        grep -qx "focus $1" "$places" && return 0
        sleep 0.1
    done
    fail "the focus is not on $1 but $(grep '^focus ' "$places" || echo nowhere)"
}
