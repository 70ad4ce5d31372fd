#!/usr/bin/env python3
"""Fails when a C or C++ source of the repository differs from the repository's .clang-format,
and lists those files. Uses the clang-format that scripts/setup installs (Debian's
`clang-format`), or the one named by the CLANG_FORMAT environment variable.

The .inc files are left out: they are data tables (one row of values per line) included into
an initializer, laid out by hand; clang-format would reflow their rows."""
import concurrent.futures
import os
import pathlib
import re
import shutil
import subprocess
import sys

SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hpp"}
VIOLATION = re.compile(r"^(.+?):\d+:\d+: (?:warning|error): code should be clang-formatted",
                       re.MULTILINE)


def sources(root: pathlib.Path) -> list[str]:
    """The repository's C and C++ sources: tracked or new files that git does not ignore, or,
    outside a git checkout, every such file outside build folders."""
    try:
        listed = subprocess.run(
            ["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard"],
            check=True, capture_output=True, text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        listed = [p.relative_to(root).as_posix() for p in root.rglob("*")
                  if not p.relative_to(root).parts[0].startswith((".", "build"))]
    return sorted(p for p in set(listed)
                  if pathlib.PurePosixPath(p).suffix in SUFFIXES and (root / p).is_file())


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    tool = os.environ.get("CLANG_FORMAT", "")
    if not tool or tool.endswith("NOTFOUND") or not shutil.which(tool):
        tool = shutil.which("clang-format")
    if not tool:
        print("format: clang-format not found; scripts/setup installs it", file=sys.stderr)
        return 2
    files = sources(root)
    def check(batch: list[str]) -> subprocess.CompletedProcess:
        return subprocess.run([tool, "--dry-run", "--Werror", "--ferror-limit=1", *batch],
                              cwd=root, capture_output=True, text=True)

    batches = [files[start:start + 25] for start in range(0, len(files), 25)]
    differing: set[str] = set()
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        for run in pool.map(check, batches):
            differing.update(VIOLATION.findall(run.stderr))
            if run.returncode != 0 and not VIOLATION.search(run.stderr):
                print(run.stderr, file=sys.stderr)
                return 2
    version = subprocess.run([tool, "--version"], capture_output=True, text=True).stdout.strip()
    for path in sorted(differing):
        print(f"{path}: differs from .clang-format (clang-format -i {path})")
    print(f"format: {len(differing)} of {len(files)} C/C++ source(s) differ from .clang-format "
          f"({version})")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
