#pragma once

// The style sheets of an SVG file's `<style>` elements: rules with the selectors that drawings
// use (type, *, .class, #id, [attribute], [attribute=value], [attribute~=word], compounds,
// lists, descendant and child combinators) and their declarations, matched against the element
// tree. At-rules are skipped; a selector with a pseudo-class or another combinator never matches.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "Quillmark/core/svg/xml_document.hpp"

namespace quillmark::core {

struct CssDeclaration {
    std::string_view property;  // as written; CSS compares names without regard to case
    std::string_view value;     // trimmed, without "!important"
    bool important = false;
};

// Appends the declarations of a block or a `style` attribute, in order; malformed ones are
// skipped. The views point into `text`, or into `scratch` when the text holds comments.
void parseDeclarations(std::string_view text, std::string& scratch,
                       std::vector<CssDeclaration>& out);

class CssStyleSheet {
  public:
    struct AttributeTest {
        enum class Kind : std::uint8_t { present, equals, hasWord };
        std::string_view name;
        std::string_view value;
        Kind kind = Kind::present;
    };
    struct Compound {
        std::string_view type;  // empty for any element
        std::string_view id;
        std::vector<std::string_view> classes;
        std::vector<AttributeTest> attributes;
        bool childOfPrevious = false;  // `>` before it; otherwise a descendant
    };
    struct Rule {
        std::vector<Compound> compounds;  // left to right
        std::uint32_t specificity = 0;
        std::uint32_t firstDeclaration = 0;
        std::uint32_t declarationCount = 0;
    };

    // Adds the rules of one sheet's text.
    void add(std::string_view text);

    bool empty() const { return rules_.empty(); }
    const std::vector<Rule>& rules() const { return rules_; }
    const CssDeclaration& declaration(std::uint32_t index) const { return declarations_[index]; }

    // Whether the rule's selector matches the element of the document. Each step of the match
    // takes one from `budget`; a match that would take more than is left (or more than a few
    // thousand steps) is no match.
    static bool matches(const Rule& rule, const XmlDocument& document, std::uint32_t element,
                        std::int64_t& budget);

  private:
    void addRule(std::string_view prelude, std::string_view block);

    std::deque<std::string> texts_;  // the sheets without their comments
    std::vector<Rule> rules_;
    std::vector<CssDeclaration> declarations_;
};

}  // namespace quillmark::core
