/*
 * Turns a TestFontRecipe into a real font file for tests. The recipe is written as JSON into a
 * folder under the system temporary directory, with each raw table saved to its own binary file,
 * and a Python script named by INKPRESS_WRAP_FONT_SCRIPT reads that JSON and writes the .ttf.
 * sanitize runs ots-sanitize on a finished font and reports whether it exited with status zero,
 * together with all it printed. Every folder made is recorded in one namespace-scope object whose
 * destructor removes them when the program ends.
 */
#include "test_font.hpp"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace inkpress::testing {
namespace {

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Stderr is redirected into the pipe so a failure carries its message; status receives pclose's
// wait status, of which callers here only test for zero.
std::string run(const std::string& command, int& status) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    status = pclose(pipe);
    return output;
}

std::string shellQuoted(const std::string& s) {
    return "'" + s + "'";
}

// The folders made by this test run, removed when the run ends.
struct MadeFolders {
    std::vector<std::filesystem::path> folders;
    ~MadeFolders() {
        std::error_code ignored;
        for (const auto& f : folders) std::filesystem::remove_all(f, ignored);
    }
};
MadeFolders madeFolders;

}  // namespace

std::filesystem::path buildTestFont(const TestFontRecipe& recipe, const std::string& name) {
    // The process id keeps parallel test processes apart; the same name given twice in one process
    // reuses the folder.
    auto folder = std::filesystem::temp_directory_path() /
                  ("inkpress-test-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::create_directories(folder);
    madeFolders.folders.push_back(folder);
    std::ostringstream json;
    json << "{\"glyphOrder\": [";
    for (std::size_t i = 0; i < recipe.glyphOrder.size(); ++i) {
        json << (i ? ", " : "") << quoted(recipe.glyphOrder[i]);
    }
    json << "], \"cmap\": {";
    bool first = true;
    for (const auto& [code, glyph] : recipe.cmap) {
        // JSON keys must be strings, so each code point goes out as quoted decimal, 65 giving
        // "65": "A"; the cmap object is left open here.
        json << (first ? "" : ", ") << "\"" << code << "\": " << quoted(glyph);
        first = false;
    }
    // Each call starts by closing the object before it with "}, ", which is why the cmap loop
    // leaves its own object open.
    auto numbers = [&](const char* key, const std::map<std::string, int>& values) {
        json << "}, \"" << key << "\": {";
        bool firstValue = true;
        for (const auto& [glyph, value] : values) {
            json << (firstValue ? "" : ", ") << quoted(glyph) << ": " << value;
            firstValue = false;
        }
    };
    numbers("advances", recipe.advances);
    numbers("lsb", recipe.leftSideBearings);
    json << "}, \"rawTables\": {";
    first = true;
    for (const auto& [tag, bytes] : recipe.rawTables) {
        // The JSON maps each tag to the path of a file holding its bytes, e.g. glyf to
        // <folder>/glyf.bin, rather than to the bytes themselves.
        auto path = folder / (tag + ".bin");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        json << (first ? "" : ", ") << quoted(tag) << ": " << quoted(path.string());
        first = false;
    }
    json << "}, \"indexToLocFormat\": " << recipe.indexToLocFormat
         << ", \"maxPoints\": " << recipe.maxPoints << ", \"maxContours\": " << recipe.maxContours
         << ", \"bounds\": [" << recipe.bounds[0] << ", " << recipe.bounds[1] << ", "
         << recipe.bounds[2] << ", " << recipe.bounds[3] << "]}";
    auto recipePath = folder / "recipe.json";
    // The temporary stream is flushed and closed at the end of this statement, before the script
    // opens the file.
    std::ofstream(recipePath) << json.str();
    auto fontPath = folder / (name + ".ttf");
    int status = 0;
    std::string output =
        run("/usr/bin/python3 " + shellQuoted(INKPRESS_WRAP_FONT_SCRIPT) + " " +
                shellQuoted(recipePath.string()) + " " + shellQuoted(fontPath.string()),
            status);
    if (status != 0) throw std::runtime_error("fontTools could not build the test font: " + output);
    return fontPath;
}

SanitizerResult sanitize(const std::filesystem::path& font) {
    int status = 0;
    SanitizerResult result;
    result.output = run("ots-sanitize " + shellQuoted(font.string()) + " /dev/null", status);
    result.accepted = status == 0;
    return result;
}

}  // namespace inkpress::testing
