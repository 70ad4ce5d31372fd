// An integer operand as CFF DICT data and Type 2 charstrings both encode it.
#pragma once

#include "inkpress/bytes/byte_writer.hpp"

namespace inkpress {

// One byte for -107..107, two for -1131..1131, otherwise 28 and the value as 16 bits (which a
// charstring operand and a DICT integer of that range hold).
inline void writeCffInteger(ByteWriter& w, int v) {
    if (v >= -107 && v <= 107) {
        w.u8(v + 139);
    } else if (v >= 108 && v <= 1131) {
        w.u8(((v - 108) >> 8) + 247);
        w.u8((v - 108) & 0xFF);
    } else if (v >= -1131 && v <= -108) {
        w.u8(((-v - 108) >> 8) + 251);
        w.u8((-v - 108) & 0xFF);
    } else {
        w.u8(28);
        w.i16(v);
    }
}

}  // namespace inkpress
