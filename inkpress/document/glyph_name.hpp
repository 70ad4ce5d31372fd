// The final glyph names of font building: letters with standard names, "uni" forms and digit
// names.
#pragma once

#include <optional>
#include <string>

namespace inkpress {

// Per code point: a listed letter gives its standard name, ASCII is kept, anything else becomes
// "uni" and at least four upper-case hex digits; an empty result is "glyph".
std::string sanitizeGlyphName(const std::string& rawName);

// For a name of digits only: "5" gives "five", "12" gives "digit12"; otherwise nothing.
std::optional<std::string> digitGlyphName(const std::string& name);

}  // namespace inkpress
