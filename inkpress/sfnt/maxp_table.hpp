// The maximum profile (maxp): version 0.5 for CFF outlines, 1.0 with the TrueType maxima.
#pragma once

#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress {

struct TrueTypeMaxima {
    int maxPoints = 0;
    int maxContours = 0;
};

Bytes buildMaxpTableCff(int numGlyphs);
Bytes buildMaxpTableTrueType(int numGlyphs, const TrueTypeMaxima& maxima);

}  // namespace inkpress
