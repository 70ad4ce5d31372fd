/*
 * Test helpers that turn outlines into comparable text: number writes a double in its shortest
 * round-trip form and pathText joins each command's letter with its points.
 */
#pragma once

// Writes outline commands as short text ("M10,20 L30,40 C1,2 3,4 5,6 Z") with shortest
// round-trip numbers, so whole outlines compare in one expectation.

#include <charconv>
#include <string>
#include <vector>

#include "Quillmark/core/model/path_command.hpp"

namespace quillmark::core::testing {

inline std::string number(double v) {
    char buffer[32];
    // std::to_chars with no format gives the shortest text that reads back to the same double, so
    // 0.1 stays "0.1" and 3e38 prints as "3e+38".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

inline std::string pathText(const std::vector<PathCommand>& commands) {
    std::string text;
    for (const PathCommand& command : commands) {
        if (!text.empty()) text += ' ';
        switch (command.kind()) {
            case PathCommand::Kind::moveTo:
                text += 'M';
                break;
            case PathCommand::Kind::lineTo:
                text += 'L';
                break;
            case PathCommand::Kind::curveTo:
                text += 'C';
                break;
            case PathCommand::Kind::closePath:
                text += 'Z';
                break;
        }
        bool first = true;
        // A curveTo writes its two controls and end separated by spaces; a closePath has no
        // points, so "Z" stands alone.
        for (const Point& p : command.points()) {
            if (!first) text += ' ';
            first = false;
            text += number(p.x) + ',' + number(p.y);
        }
    }
    return text;
}

}  // namespace quillmark::core::testing
