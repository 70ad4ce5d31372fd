// Unicode helpers of font building: composed form (NFC) and the quoted form of a text in notices.
#pragma once

#include <string>

namespace inkpress {

std::string toNfc(const std::string& utf8);

// Between single quotes; backslash, quote and non-printable characters as backslash escapes.
std::string quotedLiteral(const std::string& utf8);

}  // namespace inkpress
