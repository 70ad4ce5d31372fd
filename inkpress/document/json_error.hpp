// The failure for input that is not a valid JSON text: EncodingError when it is not UTF-8,
// JSONError otherwise, with the parser's description of the problem.
#pragma once

#include <simdjson.h>

namespace inkpress {

[[noreturn]] void throwJsonError(simdjson::error_code error);

inline void checkJson(simdjson::error_code error) {
    if (error) throwJsonError(error);
}

}  // namespace inkpress
