// The font file formats inkpress writes, chosen by the output path's extension.
#pragma once

#include <string>
#include <string_view>

namespace inkpress {

enum class FontFormat { Otf, Ttf, Woff, Woff2 };

// The format's name as the log lines give it: "otf", "ttf", "woff" or "woff2".
std::string_view formatName(FontFormat format);
// TTF, WOFF and WOFF2 carry TrueType outlines; OTF carries CFF ones.
bool hasTrueTypeOutlines(FontFormat format);

}  // namespace inkpress
