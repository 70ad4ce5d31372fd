#!/usr/bin/env python3
"""Fails when a source file's includes break the layering: each folder of the application and of
inkpress may include only itself and the layers below it, and the plain C++ layers include no Qt."""
import os
import pathlib
import re
import sys

# inkpress inside: the program on top (the files in inkpress/ itself); below it the font file
# wrappers (woff), the outline back ends (cff, truetype) and the kerning compiler; then the sfnt
# tables and the font-data document side by side; then the Unicode text helpers, the outlines and
# their compiled forms and the byte writer; at the bottom the two headers every layer shares.
FAILURE, FORMAT = "inkpress/failure.hpp", "inkpress/font_format.hpp"
INKPRESS = {
    FAILURE: set(),
    FORMAT: set(),
    "inkpress/bytes": set(),
    "inkpress/outline": set(),
    "inkpress/text": {FAILURE},
    "inkpress/document": {"inkpress/text", "inkpress/outline", FAILURE, "fileread", "filemap"},
    "inkpress/sfnt": {"inkpress/text", "inkpress/outline", "inkpress/bytes", FAILURE, FORMAT},
    "inkpress/kerning": {"inkpress/bytes"},
    "inkpress/truetype": {"inkpress/outline", "inkpress/bytes"},
    "inkpress/cff": {"inkpress/sfnt", "inkpress/outline", "inkpress/bytes", FAILURE},
    "inkpress/woff": {"inkpress/sfnt", "inkpress/bytes", FAILURE},
}
INKPRESS["inkpress"] = {"filesave", "fileread", "filemap", *INKPRESS}

# What each folder (or single shared file) may include, besides itself.
ALLOWED = {
    "filesave": {"fileread"},
    "fileread": set(),
    "filemap": set(),
    "Quillmark/platform": {"Quillmark/platform"},
    "Quillmark/platform/qt": {"Quillmark/platform"},
    "Quillmark/core": {"Quillmark/platform", "filesave", "fileread"},
    "Quillmark/export": {"Quillmark/core", "Quillmark/platform"},
    "Quillmark/ui": {"Quillmark/core", "Quillmark/platform"},
    "Quillmark/editing": {"Quillmark/ui", "Quillmark/core", "Quillmark/platform"},
    "Quillmark/kerning": {"Quillmark/ui", "Quillmark/core", "Quillmark/platform"},
    "Quillmark/preview": {"Quillmark/ui", "Quillmark/core", "Quillmark/platform"},
    "Quillmark/shell": {
        "Quillmark/editing", "Quillmark/kerning", "Quillmark/preview", "Quillmark/ui",
        "Quillmark/export", "Quillmark/core", "Quillmark/platform", "Quillmark/platform/qt",
    },
    **INKPRESS,
}
WITHOUT_QT = {"filesave", "fileread", "filemap", "Quillmark/platform", "Quillmark/core", "Quillmark/export",
              *INKPRESS}
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hpp", ".inc"}

# An include in any spelling (#include, #include_next, # include), and a __has_include test.
INCLUDE = re.compile(
    r'^\s*#\s*(?:include|include_next|import)\s*([<"])([^>"]+)[>"]'
    r'|__has_include(?:_next)?\s*\(\s*([<"])([^>"]+)[>"]',
    re.MULTILINE)
# Every form of a Qt header:
#   a module or a module folder:  <QtCore> <QtGlobal> <QtWidgets> <QtCore/qglobal.h>
#                                 <QtCore/private/qobject_p.h> <qt6/QtCore/QString>
#   a class header:               <QString> <QObject> <QtMath>
#   a lower-case header:          <qglobal.h> <qstring.h> <qtcore-config.h> <private/qobject_p.h>
QT_HEADER = re.compile(
    r"""^(?:
        (?:qt[56]?/)?Qt[A-Za-z0-9]*(?:/.*)?
      | Q[A-Z]\w*
      | (?:private/)?(?!quadmath)q[\w-]*\.h
    )$""",
    re.VERBOSE)


def layer_of(path: str) -> str | None:
    """The most specific entry of ALLOWED that is path or a folder holding it."""
    best = None
    for layer in ALLOWED:
        held = path == layer or path.startswith(layer + "/")
        if held and (best is None or len(layer) > len(best)):
            best = layer
    return best


def included_path(root: pathlib.Path, file: pathlib.Path, target: str) -> str:
    """The repository path a quoted include names: beside the including file when such a file
    is there (as the compiler looks first), otherwise from the repository's root."""
    beside = (file.parent / target).resolve()
    if beside.is_file() and beside.is_relative_to(root):
        return beside.relative_to(root).as_posix()
    return target


def source_files(root: pathlib.Path) -> list[pathlib.Path]:
    """The C and C++ files of the tree, outside hidden and build folders."""
    files = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [d for d in subfolders if not d.startswith((".", "build"))]
        files += [pathlib.Path(folder) / name for name in names
                  if pathlib.Path(name).suffix in SOURCE_SUFFIXES]
    return sorted(f for f in files if f.is_file())


def problems(root: pathlib.Path) -> list[str]:
    found = []
    for file in source_files(root):
        path = file.relative_to(root).as_posix()
        layer = layer_of(path)
        if layer is None:
            continue
        text = file.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            kind, target = (match.group(1), match.group(2)) if match.group(1) else \
                (match.group(3), match.group(4))
            target = target.strip()
            resolved = included_path(root, file, target) if kind == '"' else target
            ours = kind == '"' and (root / resolved).is_file()
            if layer in WITHOUT_QT and not ours and QT_HEADER.match(target):
                found.append(f"{path}: includes Qt {kind}{target}{'>' if kind == '<' else kind}"
                             " in a plain C++ layer")
                continue
            if kind == "<":
                continue
            target_layer = layer_of(resolved)
            if target_layer is None or target_layer == layer:
                continue
            if target_layer not in ALLOWED[layer]:
                found.append(f"{path}: {layer} may not include {target}")
    return found


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    if not (root / "Quillmark").is_dir():
        print(f"{root} holds no Quillmark folder", file=sys.stderr)
        return 2
    found = problems(root)
    for line in found:
        print(line)
    print(f"layout: {len(found)} include(s) break the layering")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
