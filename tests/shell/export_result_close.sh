#!/usr/bin/env bash
# Closes the export sheet on the real program as a user would, under openbox: while the export
# runs, Escape, Alt+F4 (the window manager's Close) and the title bar's close button leave the
# sheet; once it shows the result, a success or a failure, each of them closes it as Done and OK
# do. The generator is a stand-in that waits for the check before it runs inkpress, or fails, so
# the export runs for as long as the check needs.
set -euo pipefail
app=$1
sample=$2
inkpress=$3
work=$(mktemp -d)
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cp "$sample" "$work/Sample.fontproj"

# A copy of the program, whose installed generator (looked for before the build tree's) is the
# stand-in: it runs inkpress once the file "go" is there, and fails once "fail" is.
mkdir -p "$work/prefix/bin" "$work/prefix/libexec/quillmark"
cp "$app" "$work/prefix/bin/quillmark"
generator=$work/prefix/libexec/quillmark/inkpress
cat >"$generator" <<EOF
#!/bin/sh
while [ ! -e "$work/go" ] && [ ! -e "$work/fail" ]; do sleep 0.1; done
if [ -e "$work/fail" ]; then
    echo "The stand-in generator failed." >&2
    rm -f "$work/fail"
    exit 1
fi
"$inkpress" "\$@"
status=\$?
rm -f "$work/go"
exit \$status
EOF
chmod +x "$generator"
settings=$work
source "$(dirname "$0")/start_app.sh" "$work/prefix/bin/quillmark"

source "$(dirname "$0")/desktop_actions.sh"

sheet_shown() {
    grep -q '^exportProgressSheet ' "$places"
}
# Whether the sheet is gone within 5 s.
sheet_closes() {
    for _ in $(seq 50); do
        sheet_shown || return 0
        sleep 0.1
    done
    return 1
}

# The ways to close a window, given its id: Escape, openbox's Alt+F4 binding and its close button.
close_with_escape() { to=$1 keys Escape; }
close_with_alt_f4() { to=$1 keys alt+F4; }
# The title bar's rightmost button, openbox's close: the title bar is the frame's top extent, and
# the button is about as high as it, at the right end. (xwininfo gives where the window is on the
# screen; xdotool's geometry counts the frame in.)
close_with_button() {
    local x y width left right top bottom
    x=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
    width=$(xwininfo -id "$1" | sed -n 's/.*Width: *//p')
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    xdotool mousemove --sync $((x + width + right - top / 2 - 1)) $((y - top / 2)) click 1
    sleep 0.4
}

keys ctrl+o
answer_panel 'Open font project' "$work/Sample.fontproj"
find_window '^Quillmark - Sample' >/dev/null || fail "sample not opened"
sleep 1

# Starts an export to $1 and waits for its sheet, while the stand-in generator waits; sets sheet
# to the sheet's window.
start_export() {
    export_to "$1"
    for _ in $(seq 50); do sheet_shown && break; sleep 0.1; done
    sheet_shown || fail "no export sheet for $1"
    sheet=$(find_window '^Export Font$') || fail "the export sheet has no window"
}

round=0
for result in success failure; do
    for way in escape alt_f4 button; do
        round=$((round + 1))
        output=$work/out$round.otf
        start_export "$output"
        if [ "$round" = 1 ]; then
            for running_way in escape alt_f4 button; do
                "close_with_$running_way" "$sheet"
                sleep 0.6
                sheet_shown || fail "$running_way closed the sheet of a running export"
            done
            kill -0 "$pid" || fail "the program ended"
            echo "Escape, Alt+F4 and the close button leave a running export's sheet"
        fi
        if [ "$result" = success ]; then
            touch "$work/go"
            for _ in $(seq 100); do [ -e "$work/go" ] || break; sleep 0.1; done
            [ -s "$output" ] || fail "the export wrote no $output"
        else
            touch "$work/fail"
            for _ in $(seq 100); do [ -e "$work/fail" ] || break; sleep 0.1; done
        fi
        sleep 1  # the result shows
        sheet_shown || fail "the sheet closed by itself on $result"
        "close_with_$way" "$sheet"
        sheet_closes || fail "$way did not close the sheet showing the $result"
        echo "$way closes the sheet showing the $result"
    done
done
kill -0 "$pid" || fail "the program ended"
echo "export result close: all checks passed"
