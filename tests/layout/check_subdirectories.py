#!/usr/bin/env python3
"""Fails when a CMakeLists.txt adds a folder only if it exists (`if(EXISTS ...)` around
add_subdirectory): a folder that is part of the tree is added unconditionally, so that a missing
CMakeLists.txt stops the configure instead of dropping its targets and tests without a word. An
optional folder hangs on an option and says so when it is left out."""
import os
import pathlib
import re
import sys

COMMAND = re.compile(r"^\s*(if|elseif|else|endif|add_subdirectory)\s*\((.*)$", re.IGNORECASE)


def cmake_files(root: pathlib.Path) -> list[pathlib.Path]:
    """Every CMakeLists.txt of the tree, outside hidden and build folders."""
    files = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [d for d in subfolders if not d.startswith((".", "build"))]
        if "CMakeLists.txt" in names:
            files.append(pathlib.Path(folder) / "CMakeLists.txt")
    return sorted(files)


def problems(root: pathlib.Path) -> list[str]:
    found = []
    for file in cmake_files(root):
        path = file.relative_to(root)
        conditions: list[str] = []  # the open if() blocks, innermost last
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = COMMAND.match(line.split("#", 1)[0])
            if not match:
                continue
            command, rest = match.group(1).lower(), match.group(2)
            if command == "if":
                conditions.append(rest)
            elif command == "elseif" and conditions:
                conditions[-1] = rest
            elif command == "endif" and conditions:
                conditions.pop()
            elif command == "add_subdirectory" and any(
                    re.search(r"\bEXISTS\b", condition) for condition in conditions):
                found.append(f"{path.as_posix()}:{number}: add_subdirectory only if the folder "
                             "exists; add it unconditionally")
    return found


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = problems(root)
    for line in found:
        print(line)
    print(f"subdirectories: {len(found)} folder(s) added only if they exist")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
