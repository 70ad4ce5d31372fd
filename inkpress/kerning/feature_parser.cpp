/*
 * Reads feature-file text in two layers. Lexer walks the bytes once, tracking line and column, and
 * hands out one token at a time. Parser keeps one token of lookahead in current_ and descends
 * through statements, blocks and rules, building a FeatureFile whose glyph names view the original
 * text. Every failure in either layer throws through Lexer::fail as a FeatureError carrying the
 * offending token's place, so parsing stops at the first error.
 */
#include "inkpress/kerning/feature_parser.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "inkpress/kerning/feature_error.hpp"

namespace inkpress::kerning {
namespace {

// Which bytes may start a glyph name and which may follow in one, looked up once per byte.
struct NameCharacters {
    // Indexed by unsigned byte value. start lists the bytes that may begin a name, and inside
    // those that may continue one.
    bool start[256] = {};
    bool inside[256] = {};
    constexpr NameCharacters() {
        for (int c = 'A'; c <= 'Z'; ++c) start[c] = true;
        for (int c = 'a'; c <= 'z'; ++c) start[c] = true;
        for (char c : std::string_view("_.*+:^|~!")) start[static_cast<unsigned char>(c)] = true;
        // Copying start first makes every start byte also valid inside a name; digits, '-' and '/'
        // are added only as continuation bytes.
        for (int c = 0; c < 256; ++c) inside[c] = start[c];
        for (int c = '0'; c <= '9'; ++c) inside[c] = true;
        inside[static_cast<unsigned char>('-')] = inside[static_cast<unsigned char>('/')] = true;
    }
};
// Filled at compile time, so the lookups below need no setup.
constexpr NameCharacters kNameCharacters;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameStart(char c) {
    return kNameCharacters.start[static_cast<unsigned char>(c)];
}
bool isNameChar(char c) {
    return kNameCharacters.inside[static_cast<unsigned char>(c)];
}

// number is set only for Number tokens. text excludes the backslash of an escaped name. place is
// where the token starts.
struct Token {
    enum class Kind { Name, Number, Symbol, End };
    Kind kind = Kind::End;
    std::string_view text;  // in the parsed text
    bool escaped = false;   // a name written with a leading backslash
    long long number = 0;
    SourcePlace place;
};

// Renders a token for error messages. Escaped names get their backslash back, so the message shows
// what was written.
std::string describe(const Token& t) {
    switch (t.kind) {
        case Token::Kind::Name:
            return "'" + std::string(t.escaped ? "\\" : "") + std::string(t.text) + "'";
        case Token::Kind::Number:
            return "number " + std::string(t.text);
        case Token::Kind::Symbol:
            return "'" + std::string(t.text) + "'";
        case Token::Kind::End:
            return "the end of the text";
    }
    return {};
}

class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // The order of checks decides the token kind. The checks run as symbol, then escaped name,
    // then number, then plain name. place is taken after whitespace and comments are skipped, so
    // errors point at the token itself. An exhausted text yields an End token.
    Token next() {
        skipSpaceAndComments();
        Token t;
        t.place = {line_, column_};
        if (pos_ >= text_.size()) return t;
        char c = text_[pos_];
        if (c == ';' || c == '{' || c == '}') {
            t.kind = Token::Kind::Symbol;
            t.text = text_.substr(pos_, 1);
            advance();
            return t;
        }
        // An all-digit escaped run such as "\123" is rejected. "\a1" is a name with text "a1".
        if (c == '\\') {
            advance();
            t.kind = Token::Kind::Name;
            t.escaped = true;
            t.text = readRun();
            if (t.text.empty()) fail(t.place, "expected a glyph name after '\\'");
            if (t.text.find_first_not_of("0123456789") == std::string::npos) {
                fail(t.place,
                     "CID glyph references ('\\" + std::string(t.text) + "') are not supported");
            }
            return t;
        }
        // A '-' starts a number only when a digit follows. "-80" is a number, while "-a" falls
        // through, since '-' cannot start a name, and is an unexpected character.
        if (isDigit(c) || (c == '-' && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1]))) {
            t.kind = Token::Kind::Number;
            const std::size_t start = pos_;
            if (c == '-') advance();
            // The run is read with name characters, so "12ab" or "5-3" is taken whole. from_chars
            // then stops early, which the check below reports.
            readRun();
            t.text = text_.substr(start, pos_ - start);
            auto [end, error] =
                std::from_chars(t.text.data(), t.text.data() + t.text.size(), t.number);
            // For example, 99999999999999999999 exceeds long long and is reported as too large
            // rather than as malformed.
            if (error == std::errc::result_out_of_range) {
                fail(t.place, "number " + std::string(t.text) + " is too large");
            }
            if (error != std::errc() || end != t.text.data() + t.text.size()) {
                fail(t.place, "'" + std::string(t.text) +
                                  "' is neither an integer nor a glyph name (glyph names do not "
                                  "start with a digit)");
            }
            return t;
        }
        if (isNameStart(c)) {
            t.kind = Token::Kind::Name;
            t.text = readRun();
            return t;
        }
        fail(t.place, "unexpected character " + quoteChar() +
                          " (only languagesystem statements and feature blocks of glyph-pair "
                          "'pos' rules are supported)");
    }

    // Static so Parser can raise errors at any place. Being [[noreturn]] lets next() end without a
    // return after calling it.
    [[noreturn]] static void fail(SourcePlace place, const std::string& message) {
        throw FeatureError(place.line, place.column, message);
    }

  private:
    // Columns count characters, not bytes: UTF-8 continuation bytes (10xxxxxx) do not advance the
    // column. A newline moves to column 1 of the next line.
    void advance() {
        char c = text_[pos_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column_;
        }
    }

    // A '#' comment runs up to the newline, which is left for the whitespace branch to count as a
    // line break.
    void skipSpaceAndComments() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                advance();
            } else if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n') advance();
            } else {
                break;
            }
        }
    }

    // This skips advance() for speed. Adding the byte count to the column is exact because every
    // name byte is one ASCII character and none is a newline. The run is empty when the current
    // byte cannot be in a name.
    std::string_view readRun() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        column_ += static_cast<int>(pos_ - start);  // name characters are single ASCII bytes
        return text_.substr(start, pos_ - start);
    }

    // The character at the current position, readable even when it is a control or non-ASCII byte.
    std::string quoteChar() const {
        // Printable ASCII is shown quoted and anything else as two hex digits. The longest output,
        // "byte 0xFF", fits the 16-byte buffer.
        unsigned char c = static_cast<unsigned char>(text_[pos_]);
        char buffer[16];
        if (c >= 0x20 && c < 0x7F) {
            std::snprintf(buffer, sizeof buffer, "'%c'", c);
        } else {
            std::snprintf(buffer, sizeof buffer, "byte 0x%02X", c);
        }
        return buffer;
    }

    // Only a view: tokens and the parsed rules point into this text, so the caller must keep it
    // alive.
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

// current_ always holds the next unconsumed token. Each parse step checks it, then calls take() to
// move on.
class Parser {
  public:
    // Every rule ends with ';', so their count bounds the rules of a block.
    explicit Parser(std::string_view text)
        : lexer_(text), statements_(std::size_t(std::count(text.begin(), text.end(), ';'))) {
        // Primes current_; a lexing error in the first token already throws here.
        take();
    }

    FeatureFile parse() {
        FeatureFile file;
        while (current_.kind != Token::Kind::End) {
            // Keywords are unescaped names only, so "\feature" is a glyph-name token and ends up
            // in the error branch.
            if (isKeyword("languagesystem")) {
                if (!file.features.empty()) {
                    Lexer::fail(current_.place,
                                "languagesystem statements must come before the first feature");
                }
                parseLanguageSystem(file);
            } else if (isKeyword("feature")) {
                file.features.push_back(parseFeature());
            } else if (isKeyword("include")) {
                Lexer::fail(current_.place, "include statements are not followed");
            } else {
                Lexer::fail(current_.place,
                            "expected 'languagesystem' or 'feature', found " + describe(current_));
            }
        }
        return file;
    }

  private:
    void take() { current_ = lexer_.next(); }

    // An escaped name never matches a keyword, which is how a glyph literally named "pos" can be
    // written.
    bool isKeyword(const char* word) const {
        return current_.kind == Token::Kind::Name && !current_.escaped && current_.text == word;
    }

    void expectSymbol(const char* symbol, const char* context) {
        if (current_.kind != Token::Kind::Symbol || current_.text != symbol) {
            Lexer::fail(current_.place, std::string("expected '") + symbol + "' " + context +
                                            ", found " + describe(current_));
        }
        take();
    }

    std::string expectTag(const char* what) {
        // Any unescaped name of at most four bytes passes, with no padding or case check. "latn"
        // passes and "kerning" fails.
        if (current_.kind != Token::Kind::Name || current_.escaped || current_.text.size() > 4) {
            Lexer::fail(current_.place, std::string("expected ") + what +
                                            " (a tag of up to four characters), found " +
                                            describe(current_));
        }
        std::string tag(current_.text);
        take();
        return tag;
    }

    // place is the keyword's position, which the ordering error reports.
    void parseLanguageSystem(FeatureFile& file) {
        SourcePlace place = current_.place;
        take();
        std::string script = expectTag("a script tag");
        std::string language = expectTag("a language tag");
        expectSymbol(";", "after the languagesystem statement");
        // This checks only the first recorded system. "latn dflt;" followed by "DFLT dflt;" fails,
        // while a DFLT statement after a leading DFLT passes.
        if (script == "DFLT" && !file.languageSystems.empty() &&
            file.languageSystems.front().script != "DFLT") {
            Lexer::fail(place, "the DFLT languagesystem must come before all others");
        }
        for (const LanguageSystem& s : file.languageSystems) {
            // A repeated script and language pair is dropped silently, and the first occurrence's
            // place is kept.
            if (s.script == script && s.language == language) return;
        }
        file.languageSystems.push_back({script, language, place});
    }

    FeatureBlock parseFeature() {
        FeatureBlock block;
        // Reserving the file-wide ';' count means pushes within this block never reallocate.
        block.rules.reserve(statements_);
        block.place = current_.place;
        take();
        block.tag = expectTag("a feature tag");
        expectSymbol("{", "to open the feature block");
        // Only '}' ends the loop. Running out of text gives the unclosed-block message, and a
        // stray ';' or '{' gets the generic one.
        while (!(current_.kind == Token::Kind::Symbol && current_.text == "}")) {
            if (isKeyword("pos") || isKeyword("position")) {
                block.rules.push_back(parsePair());
            } else if (current_.kind == Token::Kind::End) {
                Lexer::fail(current_.place, "feature block '" + block.tag + "' is not closed");
            } else {
                Lexer::fail(current_.place, "expected a 'pos' rule or '}' in feature '" +
                                                block.tag + "', found " + describe(current_));
            }
        }
        take();
        // The place is saved before expectTag consumes the token, so a mismatch points at the
        // closing tag.
        SourcePlace endPlace = current_.place;
        std::string endTag = expectTag("the feature tag after '}'");
        if (endTag != block.tag) {
            Lexer::fail(endPlace,
                        "feature block '" + block.tag + "' is closed with '" + endTag + "'");
        }
        expectSymbol(";", "after the feature block");
        return block;
    }

    // Any name token is accepted, escaped or not, keywords included. place is set before the
    // check, and the returned view points into the parsed text.
    std::string_view expectGlyph(SourcePlace& place) {
        place = current_.place;
        if (current_.kind != Token::Kind::Name) {
            Lexer::fail(current_.place, "expected a glyph name, found " + describe(current_));
        }
        const std::string_view name = current_.text;
        take();
        return name;
    }

    PairRule parsePair() {
        // Consumes the 'pos' or 'position' keyword. For example, "pos A V -80;" yields first "A",
        // second "V" and value -80.
        take();
        PairRule rule;
        rule.first = expectGlyph(rule.firstPlace);
        // A number right after the first glyph marks single-glyph positioning, which is reported
        // specifically instead of as a missing name.
        if (current_.kind == Token::Kind::Number) {
            Lexer::fail(current_.place,
                        "single-glyph positioning is not supported; expected a "
                        "second glyph name before the value");
        }
        rule.second = expectGlyph(rule.secondPlace);
        if (current_.kind != Token::Kind::Number) {
            Lexer::fail(current_.place,
                        "expected a value after the glyph pair, found " + describe(current_));
        }
        // The range is checked on the long long before narrowing. 40000 is rejected, while -32768
        // and 32767 pass.
        if (current_.number < -32768 || current_.number > 32767) {
            Lexer::fail(current_.place, "value " + std::string(current_.text) +
                                            " is outside the 16-bit range (-32768 to 32767)");
        }
        rule.value = static_cast<std::int16_t>(current_.number);
        take();
        expectSymbol(";", "after the 'pos' rule");
        return rule;
    }

    Lexer lexer_;
    std::size_t statements_;
    Token current_;
};

}  // namespace

FeatureFile parseFeatureFile(std::string_view text) {
    // The Parser is a temporary, but the returned rules view text, not the Parser, so they stay
    // valid after it is gone.
    return Parser(text).parse();
}

}  // namespace inkpress::kerning
