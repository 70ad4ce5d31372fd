#include "Quillmark/shell/project_argument.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace quillmark::shell {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The length of a URL's scheme ("file" in file:///x), or 0 when the text does not start with
// one followed by ':'.
std::size_t schemeLength(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
    std::size_t length = 1;
    while (length < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[length])) || text[length] == '+' ||
            text[length] == '-' || text[length] == '.')) {
        ++length;
    }
    return length < text.size() && text[length] == ':' ? length : 0;
}

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// The bytes a URL's path stands for; none when an escape is broken or gives a byte that no name
// holds (NUL, or a '/' inside a name).
std::optional<std::string> percentDecoded(std::string_view path) {
    std::string bytes;
    bytes.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            bytes.push_back(path[i]);
            continue;
        }
        const int high = i + 2 < path.size() ? hexValue(path[i + 1]) : -1;
        const int low = i + 2 < path.size() ? hexValue(path[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        const char byte = static_cast<char>(high * 16 + low);
        if (byte == '\0' || byte == '/') return std::nullopt;
        bytes.push_back(byte);
        i += 2;
    }
    return bytes;
}

ProjectArgument refused(std::string_view argument, std::string_view why) {
    return {.path = {}, .refusal = "'" + std::string(argument) + "' " + std::string(why)};
}

}  // namespace

ProjectArgument readProjectArgument(std::string_view argument, std::string_view workingDirectory,
                                    std::string_view hostName) {
    const std::size_t scheme = schemeLength(argument);
    const std::string_view afterScheme = scheme ? argument.substr(scheme + 1) : std::string_view{};
    const bool fileURL =
        scheme && sameLetters(argument.substr(0, scheme), "file") && afterScheme.starts_with('/');
    if (!fileURL) {
        // Another scheme's URL (http://, sftp://) names no file here; anything else is a path.
        if (scheme && afterScheme.starts_with("//"))
            return refused(argument, "is not a local file.");
        if (argument.starts_with('/')) return {.path = std::string(argument), .refusal = {}};
        std::string path(workingDirectory);
        if (!path.ends_with('/')) path += '/';
        return {.path = path + std::string(argument), .refusal = {}};
    }
    std::string_view path = afterScheme;
    if (path.starts_with("//")) {
        const std::size_t end = path.find('/', 2);
        const std::string_view host =
            path.substr(2, end == std::string_view::npos ? path.npos : end - 2);
        if (!host.empty() && !sameLetters(host, "localhost") && !sameLetters(host, hostName)) {
            return refused(argument, "is not a local file.");
        }
        path = end == std::string_view::npos ? std::string_view{} : path.substr(end);
    }
    // A query or a fragment is no part of a file's name.
    if (path.empty() || path.find_first_of("?#") != std::string_view::npos) {
        return refused(argument, "is not a file's URL.");
    }
    std::optional<std::string> bytes = percentDecoded(path);
    if (!bytes) return refused(argument, "is not a file's URL.");
    return {.path = std::move(*bytes), .refusal = {}};
}

}  // namespace quillmark::shell
