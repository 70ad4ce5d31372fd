#!/usr/bin/env python3
"""Fails when a source file's includes break the layering: each folder of the application may
include only itself and the layers below it, and the plain C++ layers include no Qt."""
import pathlib
import re
import sys

# What each folder may include, besides itself.
ALLOWED = {
    "Quillmark/platform": {"Quillmark/platform"},
    "Quillmark/platform/qt": {"Quillmark/platform"},
    "Quillmark/core": {"Quillmark/platform"},
    "Quillmark/export": {"Quillmark/core", "Quillmark/platform"},
    "Quillmark/ui": {"Quillmark/core", "Quillmark/platform"},
    "Quillmark/editing": {"Quillmark/ui", "Quillmark/core", "Quillmark/platform"},
    "Quillmark/kerning": {"Quillmark/ui", "Quillmark/core", "Quillmark/platform"},
    "Quillmark/preview": {"Quillmark/ui", "Quillmark/core", "Quillmark/platform"},
    "Quillmark/shell": {
        "Quillmark/editing", "Quillmark/kerning", "Quillmark/preview", "Quillmark/ui",
        "Quillmark/export", "Quillmark/core", "Quillmark/platform", "Quillmark/platform/qt",
    },
    "inkpress": set(),
}
WITHOUT_QT = {"Quillmark/platform", "Quillmark/core", "Quillmark/export", "inkpress"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*/.*|q\w+\.h)$")


def layer_of(path: str) -> str | None:
    """The most specific folder of ALLOWED that holds path."""
    best = None
    for layer in ALLOWED:
        if path.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def problems(root: pathlib.Path) -> list[str]:
    found = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in {".cpp", ".hpp", ".h", ".inc"} or not file.is_file():
            continue
        path = file.relative_to(root).as_posix()
        layer = layer_of(path)
        if layer is None:
            continue
        for kind, target in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            if kind == "<":
                if layer in WITHOUT_QT and QT_HEADER.match(target):
                    found.append(f"{path}: includes Qt <{target}> in a plain C++ layer")
                continue
            target_layer = layer_of(target)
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
