// Integer literals too long for a 64-bit integer (18446744073709551616, 123456789012345683968),
// which the JSON parser refuses, rewritten in place as the nearest double in exponent form
// ("18446744073709552e3"). The rewrite never needs more room than the literal had; the rest of
// the literal's place is filled with spaces.
#pragma once

namespace inkpress {

// Rewrites every such literal outside strings in [begin, end); returns whether any changed.
// A literal beyond the range of a double is left as it is.
bool widenLongIntegerLiterals(char* begin, char* end);

}  // namespace inkpress
