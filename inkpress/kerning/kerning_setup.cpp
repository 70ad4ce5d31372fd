/*
 * Turns the document's kerning pairs into a GPOS table. Each pair's names go through the name map
 * to final glyph names and glyph-order places; pairs with a zero value or a name outside the font
 * are counted and skipped, and the rest collect in AcceptedPairs, where a repeated pair keeps its
 * first position and its last value. The accepted pairs are written as a kern feature, parsed
 * back, checked name by name against the glyph order and compiled.
 */
#include "inkpress/kerning/kerning_setup.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "inkpress/kerning/feature_error.hpp"
#include "inkpress/kerning/feature_parser.hpp"
#include "inkpress/kerning/gpos_builder.hpp"

namespace inkpress::kerning {
namespace {

// Stands for a pair's absent name in the skip reasons.
const char* const kMissingName = "<missing>";
// At most this many skip reasons are built and printed; the skip count still covers every skipped
// pair.
constexpr std::size_t kShownReasons = 5;

// A truncated value written as a decimal integer onto the end of text, exact for every double.
void appendInteger(std::string& text, double truncated) {
    // Large enough for "%.0f" of any finite double, whose integer part has at most 309 digits plus
    // a sign.
    char buffer[400];
    const char* end;
    // Below 9e18 the value fits long long, so to_chars is exact; above it, "%.0f" prints the exact
    // integer, e.g. 1e20 gives 100000000000000000000.
    if (std::fabs(truncated) < 9.0e18) {
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(truncated)).ptr;
    } else {
        end = buffer + std::snprintf(buffer, sizeof buffer, "%.0f", truncated);
    }
    text.append(buffer, std::size_t(end - buffer));
}

// Names of the font's glyph order: a name stands for its first place in the order.
class GlyphIndex {
  public:
    // emplace leaves an existing key alone, so a repeated name keeps its first index; keys view
    // glyphOrder's strings, which must outlive the index unchanged.
    explicit GlyphIndex(const std::vector<std::string>& glyphOrder) {
        index_.reserve(glyphOrder.size());
        for (std::size_t i = 0; i < glyphOrder.size(); ++i)
            index_.emplace(glyphOrder[i], static_cast<std::uint32_t>(i));
    }
    // Counts each name once, so it can be smaller than glyphOrder.size() when names repeat.
    std::size_t distinctNames() const { return index_.size(); }
    std::optional<std::uint32_t> find(std::string_view name) const {
        const auto it = index_.find(name);
        if (it == index_.end()) return std::nullopt;
        return it->second;
    }

  private:
    std::unordered_map<std::string_view, std::uint32_t> index_;
};

// Accepted pairs of glyph-order places, in the order of their first occurrence; a repeat
// replaces the value.
class AcceptedPairs {
  public:
    explicit AcceptedPairs(std::size_t expected) { entries_.reserve(expected); }

    // Every put appends, even a repeat; repeats merge only when entries() is next called.
    void put(std::uint32_t left, std::uint32_t right, double value) {
        entries_.push_back({left, right, value});
        folded_ = false;
    }

    struct Entry {
        std::uint32_t left;
        std::uint32_t right;
        double value;
    };
    const std::vector<Entry>& entries() {
        if (!folded_) fold();
        return entries_;
    }

  private:
    // Each pair stays at its first place with the value it was last given.
    void fold() {
        // Sorts indices so original positions survive; stable_sort keeps equal pairs in putting
        // order, so a run's first is the earliest and its last the latest.
        std::vector<std::uint32_t> order(entries_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = std::uint32_t(i);
        const auto key = [&](std::uint32_t i) {
            return (std::uint64_t{entries_[i].left} << 32) | entries_[i].right;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        std::vector<bool> repeat(entries_.size(), false);
        for (std::size_t run = 0; run < order.size();) {
            std::size_t end = run + 1;
            while (end < order.size() && key(order[end]) == key(order[run]))
                repeat[order[end++]] = true;
            // Example: puts (1,2,10), (3,4,5), (1,2,-20) make index 0 take -20 and mark index 2 a
            // repeat, leaving (1,2,-20), (3,4,5).
            entries_[order[run]].value = entries_[order[end - 1]].value;
            run = end;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (!repeat[i]) entries_[kept++] = entries_[i];
        entries_.resize(kept);
        folded_ = true;
    }

    std::vector<Entry> entries_;  // in the order of putting; no repeats once folded
    bool folded_ = true;
};

void appendFeatureName(std::string& text, const std::string& name) {
    if (needsFeaEscape(name)) text += '\\';
    text += name;
}

std::string featureText(AcceptedPairs& accepted, const std::vector<std::string>& glyphOrder,
                        bool mapsHebrew) {
    std::string text = "\nlanguagesystem DFLT dflt;\nlanguagesystem latn dflt;\n";
    if (mapsHebrew) text += "languagesystem hebr dflt;\n";
    text += "\nfeature kern {\n";
    // Only a capacity guess, with 8 for the closing "} kern;\n"; a short guess costs a
    // reallocation, nothing more.
    std::size_t size = text.size() + 8;
    for (const auto& e : accepted.entries())
        size += 20 + glyphOrder[e.left].size() + glyphOrder[e.right].size() + 2;
    text.reserve(size);
    for (const auto& e : accepted.entries()) {
        text += "    pos ";
        appendFeatureName(text, glyphOrder[e.left]);
        text += ' ';
        appendFeatureName(text, glyphOrder[e.right]);
        text += ' ';
        appendInteger(text, e.value);
        text += ";\n";
    }
    text += "} kern;\n";
    return text;
}

// A glyph name as a message shows it: white space and control characters as escapes.
std::string shownName(const std::string& name) {
    // Bytes from 0x80 up pass unchanged, so UTF-8 names show as written; "a\tb" shows as 'a\tb',
    // byte 0x01 as '\x01'.
    std::string shown = "'";
    for (unsigned char c : name) {
        if (c == '\t') {
            shown += "\\t";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            shown += escape;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown + "'";
}

// The feature text must name exactly the accepted glyphs: a name it cannot carry (trailing white
// space, for one) could otherwise read back as another glyph's name and kern that glyph.
void checkReadBack(const FeatureFile& file, AcceptedPairs& accepted,
                   const std::vector<std::string>& glyphOrder) {
    // Walks all parsed rules in order beside the folded entries, so parsing must return exactly
    // one rule per entry, in the order featureText wrote them.
    const auto& entries = accepted.entries();
    std::size_t index = 0;
    for (const FeatureBlock& block : file.features) {
        for (const PairRule& rule : block.rules) {
            if (index == entries.size())
                throw FeatureError(rule.firstPlace.line, rule.firstPlace.column,
                                   "the feature text holds more rules than kerning pairs");
            const auto& entry = entries[index++];
            const auto check = [](const std::string& wanted, std::string_view read,
                                  SourcePlace place) {
                if (wanted != read)
                    throw FeatureError(place.line, place.column,
                                       "glyph name " + shownName(wanted) +
                                           " cannot be written exactly in feature text (it reads "
                                           "back as " +
                                           shownName(std::string(read)) + ")");
            };
            // A misread name is reported at its place in the generated text, which out has just
            // shown.
            check(glyphOrder[entry.left], rule.first, rule.firstPlace);
            check(glyphOrder[entry.right], rule.second, rule.secondPlace);
        }
    }
    if (index != entries.size())
        throw FeatureError(1, 1, "the feature text holds fewer rules than kerning pairs");
}

void writeTrace(std::ostream& err, const char* kind, const std::exception& e) {
    err << "Traceback (kerning step, setupKerning: compiling the generated kern feature into "
           "GPOS):\n";
    err << "  " << kind << ": " << e.what() << "\n";
}

}  // namespace

// Empty and all-digit names stay bare; any other name gets a backslash once it holds a space or a
// listed punctuation mark, so "a.sc" becomes \a.sc.
bool needsFeaEscape(const std::string& name) {
    if (name.empty()) return false;
    if (name.find_first_not_of("0123456789") == std::string::npos) return false;
    return name.find_first_of(std::string_view(" ()+,-./;<>@[\\]{}")) != std::string::npos;
}

std::optional<std::vector<std::uint8_t>> setupKerning(
    std::ostream& out, std::ostream& err, const std::vector<KerningPairInput>& pairs,
    const std::vector<std::string>& glyphOrder, const std::map<std::string, std::string>& nameMap,
    bool mapsHebrew) {
    return setupKerning(
        out, err, pairs.size(), [&](std::size_t index) { return pairs[index]; }, glyphOrder,
        nameMap, mapsHebrew);
}

std::optional<std::vector<std::uint8_t>> setupKerning(
    std::ostream& out, std::ostream& err, std::size_t pairCount, const KerningPairSource& pairAt,
    const std::vector<std::string>& glyphOrder, const std::map<std::string, std::string>& nameMap,
    bool mapsHebrew) {
    const GlyphIndex font(glyphOrder);
    out << "\n=== Kerning Setup ===\n";
    out << "Received " << pairCount << " kerning pairs\n";
    out << "Font contains " << font.distinctNames() << " glyphs\n";

    // A document name gives its final name and that name's place in the glyph order; a name the
    // document's glyphs do not give stands for itself.
    struct Resolved {
        std::string_view name;
        std::optional<std::uint32_t> index;
    };
    // Keys view nameMap's keys and name views its values; index is empty when the mapped name is
    // not in the glyph order.
    std::unordered_map<std::string_view, Resolved> byDocumentName;
    byDocumentName.reserve(nameMap.size());
    for (const auto& [raw, written] : nameMap)
        byDocumentName.emplace(raw, Resolved{written, font.find(written)});
    // An absent name resolves to nothing; a name missing from nameMap is looked up in the font as
    // it stands.
    const auto resolve = [&](std::optional<std::string_view> raw) -> std::optional<Resolved> {
        if (!raw) return std::nullopt;
        auto it = byDocumentName.find(*raw);
        return it != byDocumentName.end() ? it->second : Resolved{*raw, font.find(*raw)};
    };

    AcceptedPairs accepted(pairCount);
    std::vector<std::string> reasons;  // the first few, as many as are printed
    std::size_t skipped = 0;
    // Only the reasons that are printed are built.
    const auto skip = [&](const auto& reason) {
        // Takes a callable so a reason string is built only for the first kShownReasons skips,
        // while skipped counts them all.
        if (skipped++ < kShownReasons) reasons.push_back(reason());
    };
    // The "Adding:" lines go out in blocks of a few kilobytes, one buffer reused; a pair that
    // failed to read sends the lines before it first.
    constexpr std::size_t kLineBlock = 16384;
    std::string addedLines;
    // The slack lets the line crossing kLineBlock fit before the flush; a longer line just grows
    // the buffer.
    addedLines.reserve(kLineBlock + 512);
    for (std::size_t index = 0; index < pairCount; ++index) {
        KerningPairInput pair;
        try {
            pair = pairAt(index);
        } catch (...) {
            // Lines for pairs before the failing one reach out before the exception leaves;
            // accepted pairs are dropped with it.
            out << addedLines;
            throw;
        }
        // Truncates toward zero: 12.9 becomes 12, and -0.7 becomes -0.0, which equals 0 and is
        // skipped below.
        double value = std::trunc(pair.value);
        const std::optional<Resolved> left = resolve(pair.leftGlyph);
        const std::optional<Resolved> right = resolve(pair.rightGlyph);
        const std::string_view leftText = left ? left->name : kMissingName;
        const std::string_view rightText = right ? right->name : kMissingName;
        const auto label = [&] { return std::string(leftText) + "+" + std::string(rightText); };
        // Checks run in this order, so a zero pair with a missing glyph reports only value=0, and
        // a missing left glyph hides a missing right one.
        if (value == 0) {
            skip([&] { return label() + " (value=0)"; });
        } else if (!left || !left->index) {
            skip([&] {
                return label() + " (left glyph '" + std::string(leftText) + "' not in font)";
            });
        } else if (!right || !right->index) {
            skip([&] {
                return label() + " (right glyph '" + std::string(rightText) + "' not in font)";
            });
        } else {
            accepted.put(*left->index, *right->index, value);
            addedLines += "  Adding: ";
            addedLines += leftText;
            addedLines += " + ";
            addedLines += rightText;
            addedLines += " = ";
            appendInteger(addedLines, value);
            addedLines += '\n';
            if (addedLines.size() >= kLineBlock) {
                out << addedLines;
                addedLines.clear();
            }
        }
    }
    out << addedLines;

    if (skipped > 0) {
        out << "Skipped " << skipped << " pairs: ";
        for (std::size_t i = 0; i < reasons.size(); ++i) {
            out << (i > 0 ? ", " : "") << reasons[i];
        }
        out << (skipped > kShownReasons ? " ..." : "") << "\n";
    }
    // Folds here; the list is empty only when no pair was accepted, since folding keeps one copy
    // of each pair.
    if (accepted.entries().empty()) {
        out << "No valid kerning pairs to add\n";
        return std::nullopt;
    }

    std::string text = featureText(accepted, glyphOrder, mapsHebrew);
    out << "\nGenerated FEA code:\n" << text << "\n";

    // Parsing, the name check and building throw on failure; either catch prints the error line
    // and a trace, then nothing is returned.
    try {
        const FeatureFile file = parseFeatureFile(text);
        checkReadBack(file, accepted, glyphOrder);
        std::vector<std::uint8_t> gpos = buildGpos(file, glyphOrder);
        out << "\n✓ Successfully added " << accepted.entries().size() << " kerning pairs to font\n";
        return gpos;
    } catch (const FeatureError& e) {
        out << "\n✗ Error: Could not add kerning: " << e.what() << "\n";
        writeTrace(err, "FeatureError", e);
    } catch (const std::exception& e) {
        out << "\n✗ Error: Could not add kerning: " << e.what() << "\n";
        writeTrace(err, "Error", e);
    }
    return std::nullopt;
}

}  // namespace inkpress::kerning
