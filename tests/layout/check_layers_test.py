#!/usr/bin/env python3
"""The include checker's own test: one source file with one include per case, in a small tree
made in a temporary folder, and whether check_layers.py must report it."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402

# (file in the tree, its include line, whether the checker must report it)
CASES = [
    # Qt in a plain C++ layer, in every form of a Qt header.
    ("Quillmark/core/a.cpp", "#include <QtCore>", True),
    ("Quillmark/core/a.cpp", "#include <QtGlobal>", True),
    ("Quillmark/core/a.cpp", "#include <QtWidgets>", True),
    ("Quillmark/core/a.cpp", "#include <QtCore/qglobal.h>", True),
    ("Quillmark/core/a.cpp", "#include <QtCore/QString>", True),
    ("Quillmark/core/a.cpp", "#include <QtCore/private/qobject_p.h>", True),
    ("Quillmark/core/a.cpp", "#include <qt6/QtCore/QString>", True),
    ("Quillmark/core/a.cpp", "#include <qglobal.h>", True),
    ("Quillmark/core/a.cpp", "#include <qtcore-config.h>", True),
    ("Quillmark/core/a.cpp", "#include <private/qobject_p.h>", True),
    ("Quillmark/core/a.cpp", "#include <QString>", True),
    ("Quillmark/core/a.cpp", "#include <QtMath>", True),
    ("Quillmark/core/a.cpp", '#include "QString"', True),
    ("Quillmark/core/a.cpp", '#include "QtCore/qstring.h"', True),
    ("Quillmark/core/a.cpp", "#  include   <QObject>", True),
    ("Quillmark/core/a.cpp", "#include_next <QtCore>", True),
    ("Quillmark/core/a.cpp", "#if __has_include(<QtGlobal>)\n#endif", True),
    ("Quillmark/export/a.hpp", "#include <QtCore>", True),
    ("Quillmark/platform/a.hpp", "#include <QtGlobal>", True),
    ("inkpress/a.cpp", "#include <QtCore>", True),
    ("inkpress/sfnt/a.hpp", "#include <QtWidgets>", True),
    ("inkpress/sfnt/a.inc", "#include <qglobal.h>", True),
    ("filesave/a.cpp", "#include <QtCore>", True),
    ("filesave/a.c", "#include <QString>", True),
    # Qt where it belongs.
    ("Quillmark/platform/qt/a.cpp", "#include <QtCore>", False),
    ("Quillmark/ui/a.cpp", "#include <QWidget>", False),
    ("Quillmark/shell/a.cpp", "#include <QtWidgets>", False),
    # Headers that are not Qt's, in the plain C++ layers.
    ("Quillmark/core/a.cpp", "#include <string>", False),
    ("Quillmark/core/a.cpp", "#include <queue>", False),
    ("Quillmark/core/a.cpp", "#include <quadmath.h>", False),
    ("Quillmark/core/a.cpp", "#include <sys/stat.h>", False),
    ("Quillmark/core/a.cpp", "#include <unicode/unistr.h>", False),
    ("inkpress/a.cpp", "#include <simdjson.h>", False),
    ("inkpress/a.cpp", '#include "inkpress/quick.h"', False),  # a file of ours
    # The save library: core and inkpress may include it; it includes nothing of either.
    ("Quillmark/core/a.cpp", '#include "filesave/replace_file.hpp"', False),
    ("inkpress/a.cpp", '#include "filesave/replace_file.hpp"', False),
    ("Quillmark/export/a.cpp", '#include "filesave/replace_file.hpp"', True),
    ("filesave/a.cpp", '#include "Quillmark/platform/write_all.hpp"', True),
    ("filesave/a.cpp", '#include "inkpress/failure.hpp"', True),
    # The read of a file that may change: core and inkpress may include it; it includes nothing of
    # either, nor Qt.
    ("Quillmark/core/a.cpp", '#include "fileread/file_window.hpp"', False),
    ("inkpress/a.cpp", '#include "fileread/file_text.hpp"', False),
    ("Quillmark/ui/a.cpp", '#include "fileread/file_window.hpp"', True),
    ("fileread/a.cpp", '#include "Quillmark/platform/write_all.hpp"', True),
    ("fileread/a.cpp", '#include "inkpress/failure.hpp"', True),
    ("fileread/a.cpp", "#include <QtCore>", True),
    # The mapped read: inkpress may include it, the application not; it includes nothing of the
    # application or Qt.
    ("inkpress/a.cpp", '#include "filemap/mapped_file.hpp"', False),
    ("Quillmark/core/a.cpp", '#include "filemap/mapped_file.hpp"', True),
    ("Quillmark/ui/a.cpp", '#include "filemap/mapped_file.hpp"', True),
    ("filemap/a.cpp", '#include "Quillmark/platform/write_all.hpp"', True),
    ("filemap/a.cpp", "#include <QtCore>", True),
    # Layers point down only, also through a relative include.
    ("inkpress/a.cpp", '#include "Quillmark/core/x.hpp"', True),
    ("Quillmark/core/a.cpp", '#include "Quillmark/ui/x.hpp"', True),
    ("Quillmark/core/a.cpp", '#include "../ui/x.hpp"', True),
    ("Quillmark/ui/a.cpp", '#include "Quillmark/core/x.hpp"', False),
    ("Quillmark/editing/a.cpp", '#include "Quillmark/kerning/x.hpp"', True),
    ("Quillmark/shell/a.cpp", '#include "Quillmark/platform/qt/x.hpp"', False),
    # inkpress inside: the document and the tables include no back end, the text helpers and the
    # outline forms include neither, and the shared headers include nothing of ours.
    ("inkpress/document/a.hpp", '#include "inkpress/cff/x.hpp"', True),
    ("inkpress/document/a.hpp", '#include "inkpress/truetype/x.hpp"', True),
    ("inkpress/document/a.cpp", '#include "../cff/x.hpp"', True),
    ("inkpress/document/a.cpp", '#include "inkpress/sfnt/x.hpp"', True),
    ("inkpress/sfnt/a.cpp", '#include "inkpress/document/x.hpp"', True),
    ("inkpress/sfnt/a.cpp", '#include "inkpress/cff/x.hpp"', True),
    ("inkpress/text/a.cpp", '#include "inkpress/document/x.hpp"', True),
    ("inkpress/outline/a.hpp", '#include "inkpress/sfnt/x.hpp"', True),
    ("inkpress/outline/a.hpp", '#include "inkpress/truetype/x.hpp"', True),
    ("inkpress/bytes/a.hpp", '#include "inkpress/failure.hpp"', True),
    ("inkpress/failure.hpp", '#include "inkpress/text/x.hpp"', True),
    ("inkpress/truetype/a.cpp", '#include "inkpress/sfnt/x.hpp"', True),  # a library of its own
    ("inkpress/kerning/a.cpp", '#include "inkpress/document/x.hpp"', True),
    ("inkpress/cff/a.cpp", '#include "inkpress/truetype/x.hpp"', True),
    ("inkpress/woff/a.cpp", '#include "inkpress/cff/x.hpp"', True),
    ("inkpress/cff/a.cpp", '#include "inkpress/driver.hpp"', True),
    ("inkpress/text/a.cpp", "#include <QtCore>", True),
    ("inkpress/document/a.hpp", '#include "inkpress/outline/x.hpp"', False),
    ("inkpress/document/a.cpp", '#include "inkpress/text/x.hpp"', False),
    ("inkpress/document/a.cpp", '#include "filemap/mapped_file.hpp"', False),
    ("inkpress/sfnt/a.cpp", '#include "inkpress/text/x.hpp"', False),
    ("inkpress/sfnt/a.cpp", '#include "inkpress/font_format.hpp"', False),
    ("inkpress/text/a.cpp", '#include "inkpress/failure.hpp"', False),
    ("inkpress/cff/a.cpp", '#include "inkpress/sfnt/x.hpp"', False),
    ("inkpress/cff/a.cpp", '#include "../outline/x.hpp"', False),
    ("inkpress/truetype/a.cpp", '#include "inkpress/bytes/x.hpp"', False),
    ("inkpress/kerning/a.cpp", '#include "inkpress/bytes/x.hpp"', False),
    ("inkpress/woff/a.cpp", '#include "inkpress/sfnt/x.hpp"', False),
    ("inkpress/a.cpp", '#include "inkpress/cff/x.hpp"', False),
    ("inkpress/a.cpp", '#include "inkpress/document/x.hpp"', False),
]

# Files the includes above may name, so that a relative include resolves.
TREE = ["Quillmark/core/x.hpp", "Quillmark/ui/x.hpp", "Quillmark/kerning/x.hpp",
        "Quillmark/platform/qt/x.hpp", "Quillmark/platform/write_all.hpp",
        "inkpress/failure.hpp", "inkpress/quick.h", "filesave/replace_file.hpp",
        "filemap/mapped_file.hpp", "fileread/file_window.hpp", "fileread/file_text.hpp",
        "inkpress/driver.hpp", "inkpress/font_format.hpp",
        *(f"inkpress/{layer}/x.hpp" for layer in
          ["bytes", "outline", "text", "document", "sfnt", "cff", "truetype", "kerning"])]


class CheckLayersTest(unittest.TestCase):
    def test_each_case(self):
        for path, include, reported in CASES:
            with self.subTest(path=path, include=include), tempfile.TemporaryDirectory() as d:
                root = pathlib.Path(d)
                for name in TREE:
                    (root / name).parent.mkdir(parents=True, exist_ok=True)
                    (root / name).write_text("#pragma once\n")
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(f"// a case\n{include}\nint x;\n")
                found = check_layers.problems(root)
                if reported:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith(path + ": "), found)
                else:
                    self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
