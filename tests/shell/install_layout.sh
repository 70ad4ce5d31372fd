#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the layout the desktop and the program's
# lookups expect: bin/, libexec/quillmark/, share/quillmark/, the desktop entry that takes a
# project file, the type of project files and the icon.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for file in bin/quillmark libexec/quillmark/inkpress; do
  [ -x "$prefix/$file" ] || { echo "missing executable $file"; status=1; }
done
for file in share/quillmark/THIRD_PARTY_LICENSES.txt share/quillmark/Sample.fontproj \
            share/applications/quillmark.desktop share/icons/hicolor/scalable/apps/quillmark.svg \
            share/mime/packages/quillmark.xml; do
  [ -s "$prefix/$file" ] || { echo "missing $file"; status=1; }
done
desktop="$prefix/share/applications/quillmark.desktop"
grep -qx 'Exec=quillmark %f' "$desktop" ||
    { echo "desktop entry does not start quillmark on a file"; status=1; }
grep -qx 'MimeType=application/x-quillmark-project;' "$desktop" ||
    { echo "desktop entry takes no project files"; status=1; }
grep -qx 'Icon=quillmark' "$desktop" || { echo "desktop entry names no icon"; status=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || status=1
fi
exit $status
