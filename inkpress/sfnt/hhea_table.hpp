// The horizontal header (hhea) and horizontal metrics (hmtx) tables, which share the count of
// long metrics.
#pragma once

#include "inkpress/bytes/byte_writer.hpp"
#include "inkpress/sfnt/glyph_metrics.hpp"

namespace inkpress {

// Number of hmtx entries with their own advance width: trailing glyphs repeating the last
// advance share it.
int numberOfHMetrics(const GlyphMetricsList& glyphs);

Bytes buildHheaTable(int ascent, int descent, const GlyphMetricsList& glyphs);
Bytes buildHmtxTable(const GlyphMetricsList& glyphs);

}  // namespace inkpress
