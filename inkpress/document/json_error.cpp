/*
 * Turns a parser error code into a Failure: a UTF-8 error becomes an Encoding failure with a fixed
 * message, and every other code becomes a Json failure carrying the parser's own message.
 */
#include "inkpress/document/json_error.hpp"

#include <string>

#include "inkpress/failure.hpp"

namespace inkpress {

void throwJsonError(simdjson::error_code error) {
    if (error == simdjson::UTF8_ERROR)
        throw Failure(FailureKind::Encoding, "the input file is not valid UTF-8 text");
    throw Failure(FailureKind::Json, std::string("the input file is not valid JSON: ") +
                                         simdjson::error_message(error));
}

}  // namespace inkpress
