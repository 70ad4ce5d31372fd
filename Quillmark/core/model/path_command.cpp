/*
 * Maps each command kind to its stored case name; closePath, and any value outside the four kinds,
 * falls out of the switch to "closePath".
 */
#include "Quillmark/core/model/path_command.hpp"

namespace quillmark::core {

std::string_view caseName(PathCommand::Kind kind) {
    switch (kind) {
        case PathCommand::Kind::moveTo:
            return "moveTo";
        case PathCommand::Kind::lineTo:
            return "lineTo";
        case PathCommand::Kind::curveTo:
            return "curveTo";
        case PathCommand::Kind::closePath:
            break;
    }
    return "closePath";
}

}  // namespace quillmark::core
