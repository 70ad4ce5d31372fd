/*
 * Maps each font format to the name the log lines use, and tells whether it carries TrueType
 * outlines.
 */
#include "inkpress/font_format.hpp"

namespace inkpress {

std::string_view formatName(FontFormat format) {
    switch (format) {
        case FontFormat::Otf:
            return "otf";
        case FontFormat::Ttf:
            return "ttf";
        case FontFormat::Woff:
            return "woff";
        case FontFormat::Woff2:
            return "woff2";
    }
    // This line is reached only for a value outside the four enumerators; such a value falls back
    // to the OTF name.
    return "otf";
}

bool hasTrueTypeOutlines(FontFormat format) {
    return format != FontFormat::Otf;
}

}  // namespace inkpress
