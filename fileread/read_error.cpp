/*
 * Builds each ReadError's message from its failure kind, errno and size, and keeps all three for
 * callers.
 */
#include "fileread/read_error.hpp"

#include <cstdio>
#include <cstring>
#include <string>

namespace fileread {
namespace {

// A size as people read it: "512 bytes", "3.2 MB", "1.1 TB".
std::string sizeText(std::uint64_t size) {
    if (size < 1000) return std::to_string(size) + (size == 1 ? " byte" : " bytes");
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(size) / 1000;
    std::size_t unit = 0;
    // Divides again while one decimal would print 1000.0 or more. For example, 999960 bytes is
    // 999.96 KB, which becomes 1.0 MB; the loop stops at EB.
    while (value >= 999.95 && unit + 1 < std::size(units)) {
        value /= 1000;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

std::string reason(ReadFailure failure, int code, std::uint64_t size) {
    switch (failure) {
        case ReadFailure::open:
        case ReadFailure::read:
            return std::strerror(code);
        case ReadFailure::notRegularFile:
            return "it is not a regular file";
        case ReadFailure::changed:
            return "the file changed while it was read";
        case ReadFailure::tooLarge:
            return "it is too large to open (" + sizeText(size) + ")";
    }
    // Reached only for a value outside the enumerators, giving an empty reason.
    return {};
}

}  // namespace

ReadError::ReadError(ReadFailure failure, int code, std::uint64_t size)
    : std::runtime_error(reason(failure, code, size)),
      failure_(failure),
      code_(code),
      size_(size) {}

}  // namespace fileread
