#include "inkpress/sfnt/head_table.hpp"

namespace inkpress {

Bytes buildHeadTable(const HeadValues& v) {
    ByteWriter w;
    w.u32(kHeadVersion);
    w.i32(v.fontRevision);
    w.u32(0);  // checkSumAdjustment
    w.u32(kHeadMagicNumber);
    w.u16(0x0003);  // flags: baseline at y=0, left side bearing point at x=0
    w.u16(v.unitsPerEm);
    w.i64(0);  // created
    w.i64(0);  // modified
    w.i16(v.box.xMin);
    w.i16(v.box.yMin);
    w.i16(v.box.xMax);
    w.i16(v.box.yMax);
    w.u16(0);  // macStyle: regular
    w.u16(v.lowestRecPPEM);
    w.i16(2);  // fontDirectionHint
    w.i16(v.indexToLocFormat);
    w.i16(0);  // glyphDataFormat
    return w.take();
}

}  // namespace inkpress
