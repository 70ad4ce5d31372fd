// The failure raised when an outline cannot be stored as a TrueType glyph (a coordinate outside
// the 16-bit range, a non-finite number, too many points or contours).
#pragma once

#include <stdexcept>

namespace inkpress::truetype {

class GlyphBuildError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace inkpress::truetype
