"""Prints what fontTools reads from a font file as JSON (the oracle for inkpress tests)."""
import json
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables.O_S_2f_2 import intersectUnicodeRanges

font = TTFont(sys.argv[1])
cmap = font.getBestCmap() or {}
os2 = font["OS/2"]
expected_bits = intersectUnicodeRanges(cmap.keys())
actual_bits = set(os2.getUnicodeRanges())
post = font["post"]
report = {
    "flavor": font.flavor,
    "sfntVersion": font.sfntVersion,
    "glyphOrder": font.getGlyphOrder(),
    "cmap": {str(cp): name for cp, name in sorted(cmap.items())},
    "cmapSubtables": sorted([t.platformID, t.platEncID, t.format] for t in font["cmap"].tables),
    "hmtx": {name: list(metrics) for name, metrics in font["hmtx"].metrics.items()},
    "names": sorted(
        [n.platformID, n.nameID, n.toUnicode()] for n in font["name"].names
    ),
    "unitsPerEm": font["head"].unitsPerEm,
    "head": [font["head"].xMin, font["head"].yMin, font["head"].xMax, font["head"].yMax,
             int.from_bytes(font.reader["head"][20:28], "big"),
             int.from_bytes(font.reader["head"][28:36], "big"), font["head"].lowestRecPPEM],
    "hhea": [font["hhea"].ascent, font["hhea"].descent, font["hhea"].lineGap],
    "os2": {
        "version": os2.version,
        "usWeightClass": os2.usWeightClass,
        "usWidthClass": os2.usWidthClass,
        "fsType": os2.fsType,
        "fsSelection": os2.fsSelection,
        "sTypoAscender": os2.sTypoAscender,
        "sTypoDescender": os2.sTypoDescender,
        "sTypoLineGap": os2.sTypoLineGap,
        "usWinAscent": os2.usWinAscent,
        "usWinDescent": os2.usWinDescent,
        "sxHeight": os2.sxHeight,
        "sCapHeight": os2.sCapHeight,
        "usFirstCharIndex": os2.usFirstCharIndex,
        "usLastCharIndex": os2.usLastCharIndex,
        "unicodeRangesMatchCmap": actual_bits == expected_bits,
    },
    "maxpVersion": font["maxp"].tableVersion,
    "postFormat": post.formatType,
    "tables": sorted(font.keys()),
}
if "CFF " in font:
    cff = font["CFF "].cff
    report["cffFontName"] = cff.fontNames[0]
    report["cffCharset"] = cff[cff.fontNames[0]].charset
print(json.dumps(report))
