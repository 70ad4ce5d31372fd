// Unicode helpers of font building: composed form (NFC), a character's script, the quoted form of
// a text in notices and the plain-ASCII form of a name. ICU serves them, loaded only when a text
// needs it.
#pragma once

#include <string>

namespace inkpress {

std::string toNfc(const std::string& utf8);

// Whether the character's Unicode script is Hebrew.
bool isHebrewScript(char32_t c);

// Between single quotes; backslash, quote and non-printable characters as backslash escapes.
std::string quotedLiteral(const std::string& utf8);

// Any script to Latin, then Latin to plain ASCII; the text unchanged when ICU lacks the rules.
std::string transliterateToAscii(const std::string& utf8);

}  // namespace inkpress
