/*
 * Writes each command as its letter followed directly by its coordinates, with single spaces
 * between numbers and between commands. std::to_chars with no format gives the shortest text that
 * reads back as the same double.
 */
#include "Quillmark/core/svg/path_data_writer.hpp"

#include <charconv>

namespace quillmark::core {
namespace {

void appendNumber(std::string& out, double value) {
    // The shortest round-trip form of any double fits well within 32 characters.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendPoint(std::string& out, Point p) {
    appendNumber(out, p.x);
    out += ' ';
    appendNumber(out, p.y);
}

}  // namespace

std::string writePathData(std::span<const PathCommand> commands) {
    std::string out;
    out.reserve(commands.size() * 24);
    for (const PathCommand& command : commands) {
        // A space separates commands, with none before the first.
        if (!out.empty()) out += ' ';
        switch (command.kind()) {
            case PathCommand::Kind::moveTo:
                out += 'M';
                appendPoint(out, command.point());
                break;
            case PathCommand::Kind::lineTo:
                out += 'L';
                appendPoint(out, command.point());
                break;
            case PathCommand::Kind::curveTo:
                out += 'C';
                appendPoint(out, command.control1());
                out += ' ';
                appendPoint(out, command.control2());
                out += ' ';
                appendPoint(out, command.end());
                break;
            case PathCommand::Kind::closePath:
                out += 'Z';
                break;
        }
    }
    return out;
}

}  // namespace quillmark::core
