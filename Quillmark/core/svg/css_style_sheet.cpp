/*
 * Parses CSS text into rules and declarations, and matches rule selectors against the elements of
 * an XmlDocument. add strips comments, keeps the stripped text in texts_, and walks the top-level
 * rules, skipping at-rules. For each rule, addRule appends the block's declarations to
 * declarations_ and makes one Rule per selector of the list, all pointing at that same declaration
 * range. matches then checks a rule's compounds from the element outwards through its ancestors,
 * spending a shared step budget. The views held in rules and declarations point into texts_, so
 * they last as long as the sheet.
 */
#include "Quillmark/core/svg/css_style_sheet.hpp"

#include <algorithm>

namespace quillmark::core {
namespace {

bool isCssSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isCssSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isCssSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Bytes of 0x80 and above count as name characters, so a UTF-8 encoded non-ASCII identifier is
// taken whole.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Folds only ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The text without its comments (and without the HTML comment marks a sheet may hold).
std::string withoutComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
            out += ' ';
        } else if (text.compare(i, 4, "<!--") == 0) {
            i += 4;
        } else if (text.compare(i, 3, "-->") == 0) {
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The end of the string starting at `at` (a quote), or of the text.
std::size_t skipString(std::string_view text, std::size_t at) {
    // A backslash skips the character after it, so an escaped quote does not end the string. An
    // unterminated string runs to the end of the text.
    const char quote = text[at];
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == quote) {
            return at + 1;
        }
    }
    return text.size();
}

// The position of the first `stop` outside strings and brackets, or the end of the text.
std::size_t findTopLevel(std::string_view text, std::size_t from, char stop) {
    // One depth counts all three bracket kinds, and closers at depth 0 are ignored. The stop
    // character is checked before `{` raises the depth, so it can itself be `{`. A `;` inside
    // "url(a;b)" is therefore not a stop.
    int depth = 0;
    for (std::size_t i = from; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = skipString(text, i);
            continue;
        }
        if (depth == 0 && c == stop) return i;
        if (c == '(' || c == '[' || c == '{') ++depth;
        if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
        ++i;
    }
    return text.size();
}

// The end of the block whose `{` is at `open` (just past its `}`).
std::size_t blockEnd(std::string_view text, std::size_t open) {
    // Returns the end of the text when the braces never balance. add relies on this to treat an
    // unclosed block as running to the end.
    int depth = 0;
    for (std::size_t i = open; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = skipString(text, i);
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) return i + 1;
        ++i;
    }
    return text.size();
}

void splitDeclarations(std::string_view text, std::vector<CssDeclaration>& out) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = findTopLevel(text, at, ';');
        const std::string_view piece = text.substr(at, end - at);
        // Skips the `;`. When no `;` is left, end is the text size and `at` passes it, which ends
        // the loop.
        at = end + 1;
        // This is the first colon of the piece, so the value may itself hold colons, as in
        // "fill:url(a:b)".
        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos) continue;
        CssDeclaration declaration;
        declaration.property = trim(piece.substr(0, colon));
        std::string_view value = trim(piece.substr(colon + 1));
        // Only the last `!` is checked. If anything other than "important" follows it, as in
        // "color: red !foo", the whole declaration is dropped.
        if (const std::size_t bang = value.rfind('!'); bang != std::string_view::npos) {
            if (!equalsIgnoringCase(trim(value.substr(bang + 1)), "important")) continue;
            declaration.important = true;
            value = trim(value.substr(0, bang));
        }
        if (declaration.property.empty() || value.empty()) continue;
        declaration.value = value;
        out.push_back(declaration);
    }
}

// One selector of a list; false when it uses what is not supported.
bool parseSelector(std::string_view text, std::vector<CssStyleSheet::Compound>& compounds,
                   std::uint32_t& specificity) {
    // Attribute tests count with the classes. `*` counts nowhere.
    std::uint32_t ids = 0, classes = 0, types = 0;
    std::size_t i = 0;
    bool child = false;
    const auto name = [&]() {
        const std::size_t start = i;
        while (i < text.size() && isNameChar(text[i])) ++i;
        return text.substr(start, i - start);
    };
    while (true) {
        // Two compounds need whitespace or a `>` between them, which the check below enforces.
        bool spaced = false;
        while (i < text.size() && isCssSpace(text[i])) {
            ++i;
            spaced = true;
        }
        if (i == text.size()) break;
        if (text[i] == '>') {
            // A `>` at the start, or two in a row, rejects the selector.
            if (compounds.empty() || child) return false;
            child = true;
            ++i;
            continue;
        }
        if (!compounds.empty() && !spaced && !child) return false;
        CssStyleSheet::Compound compound;
        compound.childOfPrevious = child;
        child = false;
        bool any = false;
        if (text[i] == '*') {
            ++i;
            any = true;
        } else if (isNameChar(text[i])) {
            compound.type = name();
            ++types;
            any = true;
        }
        // One compound may chain any number of classes, ids and attribute tests in any order.
        while (i < text.size() && (text[i] == '.' || text[i] == '#' || text[i] == '[')) {
            const char kind = text[i++];
            if (kind == '[') {
                CssStyleSheet::AttributeTest test;
                const auto spaces = [&] {
                    while (i < text.size() && isCssSpace(text[i])) ++i;
                };
                spaces();
                test.name = name();
                spaces();
                if (test.name.empty() || i == text.size()) return false;
                if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '=') {
                    test.kind = CssStyleSheet::AttributeTest::Kind::hasWord;
                    i += 2;
                } else if (text[i] == '=') {
                    test.kind = CssStyleSheet::AttributeTest::Kind::equals;
                    ++i;
                } else if (text[i] != ']') {
                    return false;
                }
                if (test.kind != CssStyleSheet::AttributeTest::Kind::present) {
                    spaces();
                    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                        const char quote = text[i++];
                        const std::size_t start = i;
                        while (i < text.size() && text[i] != quote && text[i] != '\\') ++i;
                        if (i == text.size() || text[i] != quote) return false;
                        test.value = text.substr(start, i - start);
                        ++i;
                    } else {
                        test.value = name();
                        if (test.value.empty()) return false;
                    }
                    spaces();
                }
                if (i == text.size() || text[i] != ']') return false;
                ++i;
                compound.attributes.push_back(test);
                ++classes;
                any = true;
                continue;
            }
            const std::string_view value = name();
            if (value.empty()) return false;
            if (kind == '.') {
                compound.classes.push_back(value);
                ++classes;
            } else {
                // Repeating the same id, as in "#a#a", is accepted and counted twice. Two
                // different ids can never both match, so that selector is rejected.
                if (!compound.id.empty() && compound.id != value) return false;
                compound.id = value;
                ++ids;
            }
            any = true;
        }
        // Any other character after a compound, such as `:`, `+` or `~`, rejects the whole
        // selector. So does a compound with nothing in it.
        if (!any || (i < text.size() && !isCssSpace(text[i]) && text[i] != '>')) return false;
        compounds.push_back(std::move(compound));
    }
    // A trailing `>` also rejects the selector.
    if (compounds.empty() || child) return false;
    // Ids fill bits 16 to 23, classes bits 8 to 15 and types bits 0 to 7, each capped at 255 so it
    // cannot carry into the next field. For example, "svg .a#b" gives 1, 1, 1, which packs to
    // 0x010101, so plain integer comparison orders specificity.
    specificity = std::min(ids, 255u) << 16 | std::min(classes, 255u) << 8 | std::min(types, 255u);
    return true;
}

// Compares whole words exactly and case-sensitively. An empty word never matches.
bool isSpaceSeparatedMember(std::string_view list, std::string_view word) {
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && isCssSpace(list[i])) ++i;
        const std::size_t start = i;
        while (i < list.size() && !isCssSpace(list[i])) ++i;
        if (i > start && list.substr(start, i - start) == word) return true;
    }
    return false;
}

bool compoundMatches(const CssStyleSheet::Compound& compound, const XmlDocument::Element& e) {
    // Element names and attribute values are compared case-sensitively. A compound from `*` alone
    // matches every element.
    if (!compound.type.empty() && compound.type != e.name) return false;
    for (const CssStyleSheet::AttributeTest& test : compound.attributes) {
        const std::string* value = e.attribute(test.name);
        if (value == nullptr) return false;
        if (test.kind == CssStyleSheet::AttributeTest::Kind::equals && *value != test.value) {
            return false;
        }
        if (test.kind == CssStyleSheet::AttributeTest::Kind::hasWord &&
            !isSpaceSeparatedMember(*value, test.value)) {
            return false;
        }
    }
    if (!compound.id.empty()) {
        const std::string* id = e.attribute("id");
        if (id == nullptr || *id != compound.id) return false;
    }
    if (!compound.classes.empty()) {
        const std::string* list = e.attribute("class");
        if (list == nullptr) return false;
        for (const std::string_view c : compound.classes) {
            if (!isSpaceSeparatedMember(*list, c)) return false;
        }
    }
    return true;
}

// Whether compounds[0..last] match the element, the last one the element itself. `steps` bounds
// the backtracking over ancestors; a match that would take more is no match.
bool matchesFrom(const std::vector<CssStyleSheet::Compound>& compounds, std::size_t last,
                 const XmlDocument& document, std::uint32_t element, int& steps) {
    // Every call spends one step, whether or not it matches. Once the steps fall below zero, every
    // remaining call fails at once.
    if (--steps < 0) return false;
    if (!compoundMatches(compounds[last], document.element(element))) return false;
    if (last == 0) return true;
    std::uint32_t ancestor = document.element(element).parent;
    // A child combinator tries only the parent.
    if (compounds[last].childOfPrevious) {
        return ancestor != XmlDocument::kNoElement &&
               matchesFrom(compounds, last - 1, document, ancestor, steps);
    }
    // A descendant combinator tries each ancestor up to the root, backtracking. For "a b c", each
    // ancestor matched as b starts its own search for a, which is why the steps are bounded.
    for (; ancestor != XmlDocument::kNoElement; ancestor = document.element(ancestor).parent) {
        if (matchesFrom(compounds, last - 1, document, ancestor, steps)) return true;
    }
    return false;
}

}  // namespace

void parseDeclarations(std::string_view text, std::string& scratch,
                       std::vector<CssDeclaration>& out) {
    if (text.find("/*") != std::string_view::npos) {
        scratch = withoutComments(text);
        text = scratch;
    }
    splitDeclarations(text, out);
}

void CssStyleSheet::add(std::string_view sheet) {
    // texts_ is a deque, so emplace_back leaves earlier sheets in place and the views held by
    // earlier rules stay valid.
    const std::string_view text = texts_.emplace_back(withoutComments(sheet));
    for (std::size_t at = 0; at < text.size();) {
        while (at < text.size() && isCssSpace(text[at])) ++at;
        if (at == text.size()) break;
        if (text[at] == '@') {
            // An at-rule ends at its semicolon or with its block, whichever comes first.
            const std::size_t semicolon = findTopLevel(text, at, ';');
            const std::size_t open = findTopLevel(text, at, '{');
            // With neither a `;` nor a `{`, both positions equal the text size and blockEnd
            // returns that size, which ends the loop. An at-rule with a block, such as "@media
            // print { rect { fill: red } }", is skipped along with every rule nested in it.
            at = semicolon < open ? semicolon + 1 : blockEnd(text, open);
            continue;
        }
        const std::size_t open = findTopLevel(text, at, '{');
        // Trailing text with no block is ignored.
        if (open == text.size()) break;
        const std::size_t end = blockEnd(text, open);
        // Leaves out the closing `}`. An unclosed block keeps everything up to the end of the
        // text.
        const std::size_t close = end > open + 1 && text[end - 1] == '}' ? end - 1 : end;
        addRule(text.substr(at, open - at), text.substr(open + 1, close - open - 1));
        at = end;
    }
}

void CssStyleSheet::addRule(std::string_view prelude, std::string_view block) {
    // The declarations are split once and shared by every selector of the list. A block with no
    // valid declarations adds no rules at all.
    const auto first = static_cast<std::uint32_t>(declarations_.size());
    splitDeclarations(block, declarations_);
    const auto count = static_cast<std::uint32_t>(declarations_.size()) - first;
    if (count == 0) return;
    // The `<=` lets an empty prelude be tried once, where it is rejected. A comma at the end moves
    // `at` past the size and stops the loop.
    for (std::size_t at = 0; at <= prelude.size();) {
        const std::size_t comma = findTopLevel(prelude, at, ',');
        Rule rule;
        // Each selector is kept or dropped on its own: "rect, a:hover" keeps only rect. A fresh
        // Rule is needed each time because parseSelector appends to its compounds.
        if (parseSelector(prelude.substr(at, comma - at), rule.compounds, rule.specificity)) {
            rule.firstDeclaration = first;
            rule.declarationCount = count;
            rules_.push_back(std::move(rule));
        }
        at = comma + 1;
    }
}

bool CssStyleSheet::matches(const Rule& rule, const XmlDocument& document, std::uint32_t element,
                            std::int64_t& budget) {
    constexpr int kMaxSteps = 4096;
    // Steps are limited to 4096 and to what is left of the budget. A budget of zero or less fails
    // at the first call.
    int steps = static_cast<int>(std::min<std::int64_t>(kMaxSteps, budget));
    const int before = steps;
    const bool matched =
        matchesFrom(rule.compounds, rule.compounds.size() - 1, document, element, steps);
    // Steps can end at -1, so the clamp keeps the charge to what was actually available. For
    // example, with a budget of 10 and a match that takes 3 calls, steps goes from 10 to 7 and the
    // budget drops to 7.
    budget -= before - std::max(steps, 0);
    return matched && steps >= 0;
}

}  // namespace quillmark::core
