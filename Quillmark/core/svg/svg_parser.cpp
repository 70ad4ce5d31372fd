/*
 * Turns one SVG file into a glyph and derives its name and character from the file name. read goes
 * in order through reading the file, checking UTF-8, parsing XML, drawing the outline and writing
 * it as path data, and it stops at the first failure with one message line. On success it measures
 * the path, fixes the metrics and may add a line naming what the drawing left out. parse prints
 * those lines to standard output and returns the glyph. glyphName and unicodeFromFileName work
 * from the file's base name, using a name table built on first use.
 */
#include "Quillmark/core/svg/svg_parser.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Quillmark/core/svg/path_converter.hpp"
#include "Quillmark/core/svg/path_data_writer.hpp"
#include "Quillmark/core/svg/svg_drawing.hpp"
#include "Quillmark/core/svg/xml_document.hpp"
#include "Quillmark/platform/unicode.hpp"
#include "fileread/file_text.hpp"
#include "fileread/read_error.hpp"

namespace quillmark::core {
namespace {

namespace unicode = platform::unicode;

// Writes both parts and a newline, then flushes so the line is out at once.
void printLine(std::string_view lead, std::string_view detail) {
    std::fwrite(lead.data(), 1, lead.size(), stdout);
    std::fwrite(detail.data(), 1, detail.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A regular file's text; nothing when it cannot be read, is no regular file (a pipe is never
// waited on), changed while it was read or does not fit in memory.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    fileread::FileText text;
    try {
        fileread::readWholeFile(file.string(), text, {.regularFileOnly = true});
    } catch (const fileread::ReadError&) {
        return std::nullopt;
    }
    return std::string(text.text());
}

// The text with each ill-formed sequence replaced by U+FFFD.
std::string wellFormed(std::string_view text) {
    // Valid text is copied unchanged; only otherwise is it decoded and re-encoded code point by
    // code point.
    if (unicode::isValidUtf8(text)) return std::string(text);
    std::string result;
    for (const char32_t c : unicode::codePoints(text)) result += unicode::fromCodePoint(c);
    return result;
}

std::optional<std::string_view> accentedName(std::string_view character) {
    // Composing first lets "e" followed by a combining acute match the same row as a precomposed
    // character; a cluster that still spans several code points gets no name.
    const std::vector<char32_t> composed = unicode::codePoints(unicode::toNFC(character));
    if (composed.size() != 1) return std::nullopt;
    for (const auto& row : SVGParser::accentedGlyphNames) {
        if (row.character == composed.front()) return row.glyphName;
    }
    return std::nullopt;
}

void removeAll(std::string& text, std::string_view piece) {
    // Copies the text between matches into a new string, so each occurrence is dropped once, left
    // to right: "uni00e9" without "uni" is "00e9".
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(piece, from)) != std::string::npos;
         from = at + piece.size()) {
        out.append(text, from, at - from);
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

// A run of hexadecimal digits (a leading plus sign allowed) naming a Unicode scalar value.
std::optional<char32_t> scalarFromHex(std::string_view digits) {
    // A leading plus is dropped so "+41" and "41" read alike; a lone plus leaves nothing and gives
    // no value.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Checked after every digit so the accumulator cannot wrap on a long run of digits.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // Code points above U+10FFFF and surrogates are no scalar values: "+1F600" gives U+1F600,
    // "D800" gives nothing.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

bool hasLetterMarkOrDigit(std::string_view character) {
    for (const char32_t c : unicode::codePoints(character)) {
        if (unicode::isLetter(c) || unicode::isMark(c) || unicode::isNumber(c)) return true;
    }
    return false;
}

}  // namespace

const std::unordered_map<std::string, std::string>& SVGParser::characterNames() {
    // Built once, on the first call, and shared by every later call.
    static const std::unordered_map<std::string, std::string> table = [] {
        struct Row {
            const char* name;
            char32_t character;
        };
        static constexpr Row rows[] = {
            {"zero", 0x0030},
            {"one", 0x0031},
            {"two", 0x0032},
            {"three", 0x0033},
            {"four", 0x0034},
            {"five", 0x0035},
            {"six", 0x0036},
            {"seven", 0x0037},
            {"eight", 0x0038},
            {"nine", 0x0039},
            {"space", 0x0020},
            {"exclam", 0x0021},
            {"exclamation", 0x0021},
            {"quotedbl", 0x0022},
            {"doublequote", 0x0022},
            {"quotedouble", 0x0022},
            {"numbersign", 0x0023},
            {"hash", 0x0023},
            {"dollar", 0x0024},
            {"percent", 0x0025},
            {"ampersand", 0x0026},
            {"quotesingle", 0x0027},
            {"singlequote", 0x0027},
            {"parenleft", 0x0028},
            {"parenright", 0x0029},
            {"asterisk", 0x002A},
            {"plus", 0x002B},
            {"comma", 0x002C},
            {"hyphen", 0x002D},
            {"minus", 0x002D},
            {"period", 0x002E},
            {"dot", 0x002E},
            {"slash", 0x002F},
            {"colon", 0x003A},
            {"semicolon", 0x003B},
            {"less", 0x003C},
            {"equal", 0x003D},
            {"greater", 0x003E},
            {"question", 0x003F},
            {"at", 0x0040},
            {"bracketleft", 0x005B},
            {"backslash", 0x005C},
            {"bracketright", 0x005D},
            {"asciicircum", 0x005E},
            {"underscore", 0x005F},
            {"grave", 0x0060},
            {"braceleft", 0x007B},
            {"bar", 0x007C},
            {"pipe", 0x007C},
            {"braceright", 0x007D},
            {"asciitilde", 0x007E},
            {"tilde", 0x007E},
            {"exclamdown", 0x00A1},
            {"cent", 0x00A2},
            {"sterling", 0x00A3},
            {"currency", 0x00A4},
            {"yen", 0x00A5},
            {"brokenbar", 0x00A6},
            {"section", 0x00A7},
            {"dieresis", 0x00A8},
            {"copyright", 0x00A9},
            {"ordfeminine", 0x00AA},
            {"guillemotleft", 0x00AB},
            {"notsign", 0x00AC},
            {"registered", 0x00AE},
            {"macron", 0x00AF},
            {"degree", 0x00B0},
            {"plusminus", 0x00B1},
            {"twosuperior", 0x00B2},
            {"threesuperior", 0x00B3},
            {"acute", 0x00B4},
            {"micro", 0x00B5},
            {"paragraph", 0x00B6},
            {"periodcentered", 0x00B7},
            {"cedilla", 0x00B8},
            {"onesuperior", 0x00B9},
            {"ordmasculine", 0x00BA},
            {"guillemotright", 0x00BB},
            {"onequarter", 0x00BC},
            {"onehalf", 0x00BD},
            {"threequarters", 0x00BE},
            {"questiondown", 0x00BF},
            {"agrave", 0x00E0},
            {"Agrave", 0x00C0},
            {"aacute", 0x00E1},
            {"Aacute", 0x00C1},
            {"acircumflex", 0x00E2},
            {"Acircumflex", 0x00C2},
            {"atilde", 0x00E3},
            {"Atilde", 0x00C3},
            {"adieresis", 0x00E4},
            {"Adieresis", 0x00C4},
            {"aring", 0x00E5},
            {"Aring", 0x00C5},
            {"ae", 0x00E6},
            {"AE", 0x00C6},
            {"ccedilla", 0x00E7},
            {"Ccedilla", 0x00C7},
            {"egrave", 0x00E8},
            {"Egrave", 0x00C8},
            {"eacute", 0x00E9},
            {"Eacute", 0x00C9},
            {"ecircumflex", 0x00EA},
            {"Ecircumflex", 0x00CA},
            {"edieresis", 0x00EB},
            {"Edieresis", 0x00CB},
            {"igrave", 0x00EC},
            {"Igrave", 0x00CC},
            {"iacute", 0x00ED},
            {"Iacute", 0x00CD},
            {"icircumflex", 0x00EE},
            {"Icircumflex", 0x00CE},
            {"idieresis", 0x00EF},
            {"Idieresis", 0x00CF},
            {"eth", 0x00F0},
            {"Eth", 0x00D0},
            {"ntilde", 0x00F1},
            {"Ntilde", 0x00D1},
            {"ograve", 0x00F2},
            {"Ograve", 0x00D2},
            {"oacute", 0x00F3},
            {"Oacute", 0x00D3},
            {"ocircumflex", 0x00F4},
            {"Ocircumflex", 0x00D4},
            {"otilde", 0x00F5},
            {"Otilde", 0x00D5},
            {"odieresis", 0x00F6},
            {"Odieresis", 0x00D6},
            {"multiply", 0x00D7},
            {"oslash", 0x00F8},
            {"Oslash", 0x00D8},
            {"ugrave", 0x00F9},
            {"Ugrave", 0x00D9},
            {"uacute", 0x00FA},
            {"Uacute", 0x00DA},
            {"ucircumflex", 0x00FB},
            {"Ucircumflex", 0x00DB},
            {"udieresis", 0x00FC},
            {"Udieresis", 0x00DC},
            {"yacute", 0x00FD},
            {"Yacute", 0x00DD},
            {"thorn", 0x00FE},
            {"Thorn", 0x00DE},
            {"germandbls", 0x00DF},
            {"euro", 0x20AC},
            {"bullet", 0x2022},
            {"ellipsis", 0x2026},
            {"trademark", 0x2122},
        };
        // Several names can map to one character, as hyphen and minus do; each value is that
        // character's UTF-8 text.
        std::unordered_map<std::string, std::string> map;
        for (const Row& row : rows) map.emplace(row.name, unicode::fromCodePoint(row.character));
        return map;
    }();
    return table;
}

SVGParser::ReadResult SVGParser::read(const std::filesystem::path& file) {
    ReadResult result;
    const std::optional<std::string> text = readFile(file);
    // A file that reads but is not valid UTF-8 gets the same message as one that cannot be read at
    // all.
    if (!text || !unicode::isValidUtf8(*text)) {
        result.lines.push_back("Failed to read SVG file: " + fileURL(file));
        return result;
    }
    const XmlDocument document = XmlDocument::parse(*text);
    if (!document.ok()) {
        result.lines.push_back("Failed to read SVG file: " + fileURL(file) + " (" +
                               document.error() + ")");
        return result;
    }
    // Each failure returns with exactly one line and no glyph, so later steps only see what
    // earlier ones accepted.
    SvgDrawing drawing = SvgDrawing::draw(document);
    if (!drawing.error.empty()) {
        result.lines.push_back("Failed to read SVG file: " + fileURL(file) + " (" + drawing.error +
                               ")");
        return result;
    }
    const std::string base = baseName(file);
    std::string pathData = writePathData(drawing.outline);
    // Path data without a single point would give a glyph without finite metrics.
    const std::optional<Rect> viewBox =
        PathConverter::controlPolygonBounds(PathConverter::parsePath(pathData));
    if (!viewBox) {
        result.lines.push_back("Failed to extract path data from: " + base);
        return result;
    }
    if (!drawing.omissions.empty()) {
        // The kinds are joined with commas, as in "Left out of star: text, masks", and are also
        // handed back in the result.
        std::string line = "Left out of " + base + ": ";
        for (std::size_t i = 0; i < drawing.omissions.size(); ++i) {
            if (i > 0) line += ", ";
            line += drawing.omissions[i];
        }
        result.lines.push_back(std::move(line));
        result.omissions = std::move(drawing.omissions);
    }
    Glyph glyph;
    glyph.name = glyphName(base);
    glyph.unicode = unicodeFromFileName(base);
    glyph.svgPath = std::move(pathData);
    glyph.viewBox = *viewBox;
    // Every glyph read here gets the same metrics whatever its outline measures; only the view box
    // comes from the path.
    glyph.storeMetrics({.advanceWidth = 600,
                        .leftSideBearing = 50,
                        .rightSideBearing = 50,
                        .verticalOffset = 0,
                        .scale = 1});
    glyph.boundingBox = Rect{0, 0, 0, 0};
    result.glyph = std::move(glyph);
    return result;
}

std::optional<Glyph> SVGParser::parse(const std::filesystem::path& file) {
    ReadResult result = read(file);
    // Every line is printed, including the omissions line of a glyph that was read.
    for (const std::string& line : result.lines) printLine(line, {});
    return std::move(result.glyph);
}

std::string SVGParser::glyphName(std::string_view baseName) {
    if (baseName.empty()) return "glyph";
    std::string name;
    // Each grapheme cluster adds to the name: an accented name when the table has one, the cluster
    // itself when it is a single ASCII byte or a CRLF pair, otherwise "uni" with the cluster's
    // first code point in at least four hex digits, so U+2605 gives uni2605.
    for (const std::string& character : unicode::graphemeClusters(baseName)) {
        if (const auto accented = accentedName(character)) {
            name += *accented;
        } else if ((character.size() == 1 && static_cast<unsigned char>(character[0]) < 128) ||
                   character == "\r\n") {
            name += character;
        } else {
            // Sixteen bytes hold "uni", up to eight hex digits and the terminator.
            char hex[16];
            std::snprintf(hex, sizeof hex, "uni%04X",
                          static_cast<unsigned>(unicode::codePoints(character).front()));
            name += hex;
        }
    }
    return name;
}

std::optional<std::string> SVGParser::unicodeFromFileName(std::string_view baseName) {
    // Tried in order: the exact name, its lowercase form, a u+ or uni hex value, a single
    // character, then case hints; "Euro" matches euro and gives U+20AC.
    const auto& names = characterNames();
    // The exact spelling comes first so rows that differ only in case, such as agrave and Agrave,
    // stay apart.
    if (const auto found = names.find(std::string(baseName)); found != names.end()) {
        return found->second;
    }
    const std::string lower = unicode::toLower(baseName);
    if (const auto found = names.find(lower); found != names.end()) return found->second;

    if (lower.starts_with("u+") || lower.starts_with("uni")) {
        // Every "u+" and "uni" is removed, not only the leading one, before the rest is read as
        // hex: "uni00E9" gives é.
        std::string digits = lower;
        removeAll(digits, "u+");
        removeAll(digits, "uni");
        if (const auto scalar = scalarFromHex(digits)) return unicode::fromCodePoint(*scalar);
    }
    const std::vector<std::string> characters = unicode::graphemeClusters(baseName);
    if (characters.empty()) return std::nullopt;
    // A base name that is one letter, mark or number stands for itself: "A" gives "A".
    if (characters.size() == 1 && hasLetterMarkOrDigit(characters.front())) {
        return wellFormed(baseName);
    }
    // Hints are looked for in the lowercase name, so "_UPPER" counts too, and a lower hint is
    // checked before an upper one: "a_upper" gives "A".
    const auto has = [&](std::string_view piece) { return lower.find(piece) != std::string::npos; };
    if (has("_lower") || has(".small")) return unicode::toLower(characters.front());
    if (has("_upper") || has(".capital")) return unicode::toUpper(characters.front());
    return std::nullopt;
}

// Falls back to a 100 by 100 square at the origin when the path data yields no point.
Rect SVGParser::pathBounds(std::string_view pathData) {
    return PathConverter::controlPolygonBounds(PathConverter::parsePath(pathData))
        .value_or(Rect{0, 0, 100, 100});
}

std::string SVGParser::baseName(const std::filesystem::path& file) {
    // The file name without its last extension: "/fonts/a.b.svg" gives "a.b".
    return wellFormed(file.filename().stem().native());
}

std::string SVGParser::fileURL(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // A path that cannot be made absolute is used as given, so the message still names the file.
    if (error) absolute = file;
    constexpr std::string_view kept = "-._~!$&'()*+,;=:@/";
    std::string url = "file://";
    for (const char c : absolute.native()) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum || kept.find(c) != std::string_view::npos) {
            url += c;
        } else {
            // Room for the percent sign, two hex digits and the terminator.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            url += escaped;
        }
    }
    return url;
}

}  // namespace quillmark::core
