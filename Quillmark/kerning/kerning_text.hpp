// The text tests of the kerning views: the search fields' case-insensitive containment and the
// plain code-point order of names.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::kerning {

// True when text contains part, ignoring case in the user's locale and treating canonically
// equivalent texts alike. An empty part is contained in nothing.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part);

// The key that orders names by the scalar values of their composed forms, no locale, no case
// folding (upper case before lower case); compare keys with <.
std::u32string plainOrderKey(std::string_view text);

}  // namespace quillmark::kerning
