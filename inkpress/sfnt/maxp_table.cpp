#include "inkpress/sfnt/maxp_table.hpp"

namespace inkpress {
namespace {

constexpr std::uint32_t kMaxpVersion05 = 0x00005000;  // numGlyphs only, for CFF outlines
constexpr std::uint32_t kMaxpVersion10 = 0x00010000;  // with the TrueType maxima

}  // namespace

Bytes buildMaxpTableCff(int numGlyphs) {
    ByteWriter w;
    w.u32(kMaxpVersion05);
    w.u16(numGlyphs);
    return w.take();
}

Bytes buildMaxpTableTrueType(int numGlyphs, const TrueTypeMaxima& maxima) {
    ByteWriter w;
    w.u32(kMaxpVersion10);
    w.u16(numGlyphs);
    w.u16(maxima.maxPoints);
    w.u16(maxima.maxContours);
    w.u16(0);                              // maxCompositePoints
    w.u16(0);                              // maxCompositeContours
    w.u16(2);                              // maxZones
    for (int i = 0; i < 8; ++i) w.u16(0);  // twilight points .. component depth: no hinting
    return w.take();
}

}  // namespace inkpress
