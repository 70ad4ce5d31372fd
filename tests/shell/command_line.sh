#!/usr/bin/env bash
# The real program's command line. --help and --version print and end with status 0, with no
# display at all; an unknown option or two projects print what is wrong and the usage on standard
# error and end with status 2, with no display either, as does a URL that is not a local file's. A
# project given opens as Open opens it, after the window is shown:
# a path relative to the working directory opens, the window's title names the project and it
# heads the recent projects by its absolute path; a broken or missing file shows Open's alert and
# leaves the window on the empty project.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$1
sample=$2
version=$3
projects=$(mktemp -d)
trap 'rm -rf "$projects"' EXIT
cp "$sample" "$projects/Sample.fontproj"
printf '{"name": "Cut off", "glyphs": [' >"$projects/broken.fontproj"
cd "$projects"

fail() {
    echo "FAIL: $*"
    exit 1
}

# Runs the program with the arguments after $1 ("display", or "no-display": none at all) and
# keeps its status, standard output and standard error.
run() {
    local where=$1
    shift
    line="quillmark $*"
    status=0
    if [ "$where" = no-display ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
            timeout 20 "$app" "$@" >"$projects/out" 2>"$projects/err" || status=$?
    else
        timeout 20 "$app" "$@" >"$projects/out" 2>"$projects/err" || status=$?
    fi
    # Qt's own note that there is no XDG_RUNTIME_DIR is not the program's answer.
    sed -i '/^QStandardPaths: /d' "$projects/err"
}
expect_status() {
    [ "$status" = "$1" ] || fail "$line ended with status $status, not $1: $(cat "$projects/err")"
}
expect_empty() {
    [ ! -s "$projects/$1" ] || fail "$line printed on std$1: $(cat "$projects/$1")"
}
# The usage: the first line names the program and the line's form, then every option and the
# project argument are listed.
expect_usage() {
    local text="$projects/$1" pattern
    grep -qE "^Usage: .*quillmark \[options\] \[project\]\$" "$text" ||
        fail "$line printed no usage line on std$1: $(cat "$text")"
    for pattern in '^ +-h, --help +[A-Z]' '^ +-v, --version +[A-Z]' '^ +project +A font project'; do
        grep -qE "$pattern" "$text" || fail "$line: std$1 has no line $pattern: $(cat "$text")"
    done
}
expect_first_line() {
    [ "$(head -1 "$projects/$1")" = "$2" ] ||
        fail "$line printed '$(head -1 "$projects/$1")' first on std$1, not '$2'"
}

for option in --help -h; do
    run no-display "$option"
    expect_status 0
    expect_usage out
    expect_empty err
    echo "$line: the usage, status 0"
done
run no-display --version
expect_status 0
expect_first_line out "Quillmark $version"
[ "$(wc -l <"$projects/out")" = 1 ] || fail "$line printed more than the version"
expect_empty err
echo "$line: $(cat "$projects/out"), status 0"

# A mistake: what is wrong first, then the usage, on standard error; status 2, with a display or
# without one. The toolkit's own options (-style NAME, -platform NAME) are no mistake.
check_mistake() {
    local where=$1 first=$2
    shift 2
    run "$where" "$@"
    expect_status 2
    expect_first_line err "$first"
    expect_usage err
    expect_empty out
    echo "$line: $first, the usage, status 2"
}
for where in display no-display; do
    check_mistake "$where" "quillmark: Unknown option 'no-such-option'." --no-such-option
    check_mistake "$where" "quillmark: Unknown option 'bogus'." -style Fusion --bogus
done
# A URL names a project only where it is a local file's.
check_mistake no-display "quillmark: 'http://example.com/Sample.fontproj' is not a local file." \
    http://example.com/Sample.fontproj
check_mistake no-display "quillmark: 'file://elsewhere.invalid$projects/Sample.fontproj' is not a local file." \
    "file://elsewhere.invalid$projects/Sample.fontproj"
check_mistake no-display "quillmark: 'file://$projects/Sample%2.fontproj' is not a file's URL." \
    "file://$projects/Sample%2.fontproj"
run no-display -platform offscreen -style Fusion --version
expect_status 0
expect_first_line out "Quillmark $version"
echo "$line: the version, status 0"
check_mistake no-display "quillmark: Give one project at a time." Sample.fontproj broken.fontproj

# Starts the program on the arguments in the projects' folder; each run has settings of its own.
start() {
    source "$here/desktop_session.sh" "$app" "$sample" "$@"
}

(
    start Sample.fontproj
    find_window '^Quillmark - Sample$' >/dev/null ||
        fail "Sample.fontproj did not open: the title is $(xdotool getwindowname "$window")"
    sleep 0.5
    ! grep -q '^alert ' "$places" || fail "an alert shows: $(grep '^alert ' "$places")"
    for _ in $(seq 30); do grep -qF "$projects/Sample.fontproj" "$work"/Quillmark/*.conf && break; sleep 0.1; done
    grep -qF "#$projects/Sample.fontproj)" "$work"/Quillmark/*.conf ||
        fail "the recent projects do not hold $projects/Sample.fontproj: $(cat "$work"/Quillmark/*.conf)"
    echo "quillmark Sample.fontproj: the window shows Sample, which heads the recent projects"
)

# A name that is not UTF-8 opens under the system's bytes and shows replacement characters; a
# local file's URL (as file managers pass them) opens its file, its escapes giving the bytes.
latin=$'Caf\xe9'
shown=$'Quillmark - Caf\xef\xbf\xbd'
cp "$sample" "$projects/$latin.fontproj"
cp "$sample" "$projects/Sample copy.fontproj"
check_opens() {
    local given=$1 title=$2 file=$3
    (
        start "$given"
        for _ in $(seq 100); do [ "$(xdotool getwindowname "$window")" = "$title" ] && break; sleep 0.1; done
        [ "$(xdotool getwindowname "$window")" = "$title" ] ||
            fail "quillmark $given: the title is $(xdotool getwindowname "$window"), not $title"
        sleep 0.5
        ! grep -q '^alert ' "$places" || fail "quillmark $given: an alert shows: $(grep '^alert ' "$places")"
        # The settings keep the name's bytes; the text format writes those beyond ASCII as \xNN.
        for _ in $(seq 30); do grep -qF "$file)" "$work"/Quillmark/*.conf && break; sleep 0.1; done
        grep -qF "$file)" "$work"/Quillmark/*.conf ||
            fail "quillmark $given: the recent projects do not hold $file: $(cat "$work"/Quillmark/*.conf)"
        echo "quillmark $given: the window shows $title, the recent projects hold its bytes"
    )
}
check_opens "$latin.fontproj" "$shown" "$projects/Caf\xe9.fontproj"
check_opens "file://$projects/Caf%E9.fontproj" "$shown" "$projects/Caf\xe9.fontproj"
check_opens "file://localhost$projects/Sample%20copy.fontproj" "Quillmark - Sample copy" \
    "$projects/Sample copy.fontproj"

for project in "$projects/broken.fontproj" missing.fontproj "$latin missing.fontproj"; do
    (
        start "$project"
        for _ in $(seq 100); do grep -q '^alert ' "$places" && break; sleep 0.1; done
        alert=$(grep -m1 '^alert ' "$places" || true)
        [[ "$alert" == "alert Open Failed / Could not open project: "* ]] ||
            fail "quillmark $project shows no Open Failed alert (${alert:-none})"
        # The alert names the file, with replacement characters for bytes that are not UTF-8.
        [[ "$project" != "$latin"* || "$alert" == *$'"Caf\xef\xbf\xbd missing.fontproj"'* ]] ||
            fail "quillmark $project: the alert does not name the file: $alert"
        [ "$(xdotool getwindowname "$window")" = "Quillmark - SVG Letter Loom" ] ||
            fail "after $project the title is $(xdotool getwindowname "$window")"
        ! grep -q "$(basename "$project")" "$work"/Quillmark/*.conf 2>/dev/null ||
            fail "$project joined the recent projects"
        kill -0 "$pid" || fail "the program ended"
        echo "quillmark $project: ${alert#alert }"
    )
done
echo "command line: all checks passed"
