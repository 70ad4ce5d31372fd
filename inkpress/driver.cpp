#include "inkpress/driver.hpp"

#include <simdjson.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>

#include "inkpress/document/json_values.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/font_builder.hpp"

namespace inkpress {
namespace {

const std::string kRule(60, '=');

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

simdjson::padded_string readInput(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw Failure("InputError", "cannot open " + path + ": " + std::strerror(errno));
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
        // A regular file is read straight into the parser's padded buffer.
        simdjson::padded_string text(static_cast<std::size_t>(info.st_size));
        const std::size_t got = std::fread(text.data(), 1, text.size(), file);
        const bool failed = got != text.size() && std::ferror(file);
        const int error = errno;
        std::fclose(file);
        if (failed) throw Failure("InputError", "cannot read " + path + ": " + std::strerror(error));
        if (got == text.size()) return text;
        return simdjson::padded_string(text.data(), got);
    }
    std::string bytes;
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    const bool failed = std::ferror(file);
    const int error = errno;
    std::fclose(file);
    if (failed) throw Failure("InputError", "cannot read " + path + ": " + std::strerror(error));
    return simdjson::padded_string(bytes);
}

std::size_t arrayLength(JsonObject document, std::string_view key) {
    auto array = readArray(document, key);
    return array ? array->size() : 0;
}

void printTrace(std::ostream& err, const std::string& kind, const std::string& message,
                const std::string& where) {
    err << kind << ": " << message << "\n";
    if (!where.empty()) err << "  where: " << where << "\n";
}

}  // namespace

std::string getFormatFromPath(const std::string& path) {
    std::string component = path.substr(path.find_last_of('/') + 1);
    const std::size_t firstNonDot = component.find_first_not_of('.');
    if (firstNonDot == std::string::npos) return "otf";
    const std::size_t dot = component.find_last_of('.');
    if (dot == std::string::npos || dot < firstNonDot) return "otf";
    std::string ext = component.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".ttf") return "ttf";
    if (ext == ".woff") return "woff";
    if (ext == ".woff2") return "woff2";
    return "otf";
}

int runDriver(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2) {
        out << "Usage: inkpress <input.json> <output.otf|ttf|woff|woff2>\n"
            << "Format is determined from file extension\n";
        return 1;
    }
    const std::string& inputPath = args[0];
    const std::string& outputPath = args[1];
    const std::string format = getFormatFromPath(outputPath);

    out << kRule << "\n" << "INKPRESS FONT GENERATOR STARTED" << "\n" << kRule << "\n";
    out << "Input: " << inputPath << "\n"
        << "Output: " << outputPath << "\n"
        << "Format: " << upper(format) << "\n";

    std::string step = "reading " + inputPath;
    try {
        const simdjson::padded_string text = readInput(inputPath);
        step = "parsing " + inputPath;
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (auto error = parser.parse(text).get(root)) {
            if (error == simdjson::UTF8_ERROR)
                throw Failure("EncodingError", "the input file is not valid UTF-8 text");
            throw Failure("JSONError",
                          std::string("the input file is not valid JSON: ") +
                              simdjson::error_message(error));
        }

        step = "reading the document";
        out << "\nReceived data:\n";
        JsonObject document;
        if (root.get_object().get(document) != simdjson::SUCCESS)
            throw Failure("DocumentError", "the document's root must be a JSON object");
        out << "  Font name: " << readText(document, "name", "MyFont") << "\n";
        out << "  Glyphs: " << arrayLength(document, "glyphs") << "\n";
        out << "  Kerning pairs: " << arrayLength(document, "kerningPairs") << "\n";
        out.flush();

        step = "create_font";
        createFont(document, outputPath, format, out, err);
    } catch (const Failure& failure) {
        out.flush();
        printTrace(err, failure.kind(), failure.what(),
                   failure.where().empty() ? step : step + ", " + failure.where());
        return 1;
    } catch (const std::exception& e) {
        out.flush();
        printTrace(err, "InternalError", e.what(), step);
        return 1;
    }

    out << "\n" << kRule << "\n" << "INKPRESS FONT GENERATOR FINISHED" << "\n" << kRule << "\n";
    return 0;
}

}  // namespace inkpress
