#!/usr/bin/env bash
# Show in Folder and Help on the real program under openbox, with keys as a user gives them. The
# desktop's opener is a stand-in on PATH that notes each call, takes a while and then fails (as
# xdg-open does when nothing can open what it is given), and no file manager answers (no session
# bus). Space on Show in Folder, and Space again while the opener runs: the sheet stays, the
# opener runs once and one alert, over the sheet, says it failed with its status; then the focus
# is back on Show in Folder. F1 three times quickly: one attempt, one alert. With no opener at
# all, F1 right after a click on a glyph card: one alert every time.
set -euo pipefail
app=$1
sample=$2
work=$(mktemp -d)
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-such-bus
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cp "$sample" "$work/Sample.fontproj"

mkdir -p "$work/bin"
opener=$work/bin/xdg-open
calls=$work/opener-calls.txt
cat >"$opener" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$calls"
sleep 2
exit 3
EOF
chmod +x "$opener"
: >"$calls"
export PATH=$work/bin:$PATH

settings=$work
source "$(dirname "$0")/start_app.sh" "$app"
source "$(dirname "$0")/desktop_actions.sh"

# The shown windows titled $1.
windows_named() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}
# Waits up to 10 s for a window titled $1, then answers it with Return.
answer_alert() {
    local alert
    alert=$(find_window "$1") || fail "no alert $1"
    to=$alert keys Return
    for _ in $(seq 30); do [ "$(windows_named "$1")" = 0 ] && return 0; sleep 0.1; done
    fail "the alert $1 did not close"
}
sheet_shown() {
    grep -q '^exportProgressSheet ' "$places"
}

keys ctrl+o
answer_panel 'Open font project' "$work/Sample.fontproj"
find_window '^Quillmark - Sample' >/dev/null || fail "sample not opened"
sleep 1
first_card=$(point_in firstGlyphCard 0.5 0.5)

# Export, so that the sheet offers Show in Folder.
export_to "$work/Exported.otf"
place showInFolderButton >/dev/null || fail "the export shows no Show in Folder"
sheet=$(find_window '^Export Font$') || fail "the export sheet has no window"
to=$sheet keys Tab  # the sheet opens with nothing focused; Tab reaches Show in Folder
focus_is showInFolderButton

to=$sheet keys space
for _ in $(seq 30); do [ -s "$calls" ] && break; sleep 0.1; done
[ "$(wc -l <"$calls")" = 1 ] || fail "Show in Folder started no opener"
grep -q '^focus doneButton$' "$places" && fail "the focus went to Done while the opener runs"
to=$sheet keys space
sleep 0.5
sheet_shown || fail "a second Space while the opener runs closed the sheet"
answer_alert '^Could Not Show the Folder$'
sheet_shown || fail "the sheet went with the alert"
[ "$(wc -l <"$calls")" = 1 ] || fail "the opener ran $(wc -l <"$calls") times for one attempt"
grep -qx "$work" "$calls" || fail "the opener was not given the folder: $(cat "$calls")"
focus_is showInFolderButton
echo "a second Space while Show in Folder runs does nothing; one alert, over the sheet"
to=$sheet keys Escape
for _ in $(seq 30); do sheet_shown || break; sleep 0.1; done
sheet_shown && fail "Escape did not close the sheet"

# F1 three times quickly while the opener runs: one attempt and one alert.
: >"$calls"
keys F1 F1 F1
sleep 3
[ "$(wc -l <"$calls")" = 1 ] || fail "three F1 presses ran the opener $(wc -l <"$calls") times"
alerts=$(windows_named '^Could Not Open the Help Page$')
[ "$alerts" = 1 ] || fail "three F1 presses gave $alerts alerts"
answer_alert '^Could Not Open the Help Page$'
echo "three quick F1 presses make one attempt and one alert"

# No opener at all: F1 right after a click on a glyph card alerts, once, every time.
rm "$opener"
for try in 1 2 3 4; do
    click "$first_card"
    xdotool key F1
    find_window '^Could Not Open the Help Page$' >/dev/null || fail "try $try: F1 gave no alert"
    sleep 1
    alerts=$(windows_named '^Could Not Open the Help Page$')
    [ "$alerts" = 1 ] || fail "try $try: F1 gave $alerts alerts"
    answer_alert '^Could Not Open the Help Page$'
done
echo "F1 after a click on a glyph card alerts once every time"
kill -0 "$pid" || fail "the program ended"
echo "desktop openers: all checks passed"
