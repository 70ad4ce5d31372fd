"""Builds a small TrueType test font with fontTools around raw tables made by inkpress.

Usage: /usr/bin/python3 wrap_font.py recipe.json out.ttf
recipe: glyphOrder, cmap {"65": "A"}, advances {name: int}, lsb {name: int},
        rawTables {tag: path}, indexToLocFormat, maxPoints, maxContours, bounds [x0, y0, x1, y1]
"""
import json
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.DefaultTable import DefaultTable

recipe = json.load(open(sys.argv[1]))
order = recipe["glyphOrder"]
fb = FontBuilder(recipe.get("unitsPerEm", 1000), isTTF=True)
fb.setupGlyphOrder(order)
fb.setupCharacterMap({int(k): v for k, v in recipe.get("cmap", {}).items()})
fb.setupGlyf({name: TTGlyphPen(None).glyph() for name in order})
advances = recipe.get("advances", {})
lsb = recipe.get("lsb", {})
fb.setupHorizontalMetrics({n: (advances.get(n, 600), lsb.get(n, 0)) for n in order})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Inkpress Test", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
fb.setupPost()

font = fb.font
for tag, path in recipe.get("rawTables", {}).items():
    table = DefaultTable(tag)
    with open(path, "rb") as f:
        table.data = f.read()
    font[tag] = table
if "glyf" in recipe.get("rawTables", {}):
    font.recalcBBoxes = False
    head = font["head"]
    head.indexToLocFormat = recipe["indexToLocFormat"]
    head.xMin, head.yMin, head.xMax, head.yMax = recipe["bounds"]
    font["maxp"].maxPoints = recipe["maxPoints"]
    font["maxp"].maxContours = recipe["maxContours"]
font.save(sys.argv[2])
