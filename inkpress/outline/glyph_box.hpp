// The ink box of a glyph's rounded outline, in font units.
#pragma once

namespace inkpress {

struct GlyphBox {
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
};

}  // namespace inkpress
