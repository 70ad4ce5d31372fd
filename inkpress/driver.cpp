/*
 * Runs one command-line generation: picks the output format from the output path's extension,
 * loads the JSON document with that format's outline compiler, prints a summary, and hands the
 * document to createFont. The step string names the stage in progress so a failure trace can say
 * where it arose, with a Failure's own place appended to it. Any Failure or other exception prints
 * a trace on err and gives exit status 1. out is flushed first, so the progress lines come before
 * the trace.
 */
#include "inkpress/driver.hpp"

#include <algorithm>
#include <memory>
#include <string_view>

#include "inkpress/document/font_document.hpp"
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

template <typename Elements>
std::size_t countOf(const Elements* elements) {
    return elements ? elements->size() : 0;
}

void printTrace(std::ostream& err, std::string_view kind, const std::string& message,
                const std::string& where) {
    err << kind << ": " << message << "\n";
    if (!where.empty()) err << "  where: " << where << "\n";
}

}  // namespace

FontFormat getFormatFromPath(const std::string& path) {
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path becomes
    // the component.
    std::string component = path.substr(path.find_last_of('/') + 1);
    // A component of only dots, or whose last dot is one of its leading dots, has no extension:
    // "a/.woff" and "a/..." give OTF, while "a/x.WOFF" gives WOFF.
    const std::size_t firstNonDot = component.find_first_not_of('.');
    if (firstNonDot == std::string::npos) return FontFormat::Otf;
    const std::size_t dot = component.find_last_of('.');
    if (dot == std::string::npos || dot < firstNonDot) return FontFormat::Otf;
    std::string ext = component.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".ttf") return FontFormat::Ttf;
    if (ext == ".woff") return FontFormat::Woff;
    if (ext == ".woff2") return FontFormat::Woff2;
    return FontFormat::Otf;
}

int runDriver(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Only the first two arguments are used; any beyond them are ignored.
    if (args.size() < 2) {
        out << "Usage: inkpress <input.json> <output.otf|ttf|woff|woff2>\n"
            << "Format is determined from file extension\n";
        return 1;
    }
    const std::string& inputPath = args[0];
    const std::string& outputPath = args[1];
    const FontFormat format = getFormatFromPath(outputPath);

    out << kRule << "\n"
        << "INKPRESS FONT GENERATOR STARTED"
        << "\n"
        << kRule << "\n";
    out << "Input: " << inputPath << "\n"
        << "Output: " << outputPath << "\n"
        << "Format: " << upper(std::string(formatName(format))) << "\n";

    // The step is reassigned before each stage so the catch blocks can name it; a failure while
    // loading is reported as "reading <input path>".
    std::string step = "reading " + inputPath;
    try {
        const std::unique_ptr<FontDocument> document =
            FontDocument::load(inputPath, outlineCompiler(format));

        step = "reading the document";
        out << "\nReceived data:\n";
        // The root is checked before any of its fields are read for the summary.
        if (!document->rootIsObject())
            throw Failure(FailureKind::Document, "the document's root must be a JSON object");
        out << "  Font name: " << readTextView(document->top(), "name", "MyFont") << "\n";
        // countOf turns a null list into 0, so a document without glyphs or kerning pairs still
        // prints a count.
        out << "  Glyphs: " << countOf(document->glyphs()) << "\n";
        out << "  Kerning pairs: " << countOf(document->kerningPairs()) << "\n";
        out.flush();

        step = "create_font";
        createFont(*document, outputPath, format, out, err);
    } catch (const Failure& failure) {
        out.flush();
        // The place is the step alone, or the step followed by the failure's own place, for
        // example "create_font, kerning pair 3".
        printTrace(err, failureKindName(failure.kind()), failure.what(),
                   failure.where().empty() ? step : step + ", " + failure.where());
        return 1;
    } catch (const std::exception& e) {
        out.flush();
        printTrace(err, "InternalError", e.what(), step);
        return 1;
    }

    out << "\n"
        << kRule << "\n"
        << "INKPRESS FONT GENERATOR FINISHED"
        << "\n"
        << kRule << "\n";
    return 0;
}

}  // namespace inkpress
