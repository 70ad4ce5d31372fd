#include "inkpress/kerning/kerning_setup.hpp"

#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "inkpress/kerning/feature_error.hpp"
#include "inkpress/kerning/feature_parser.hpp"
#include "inkpress/kerning/gpos_builder.hpp"

namespace inkpress::kerning {
namespace {

const char* const kMissingName = "<missing>";

// A truncated value written as a decimal integer, exact for every double.
std::string integerText(double truncated) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", truncated);
    return buffer;
}

struct PairKeyHash {
    std::size_t operator()(const std::pair<std::string, std::string>& key) const {
        return std::hash<std::string>()(key.first) * 31 + std::hash<std::string>()(key.second);
    }
};

// Accepted pairs in the order of their first occurrence; a repeat replaces the value.
class AcceptedPairs {
  public:
    void put(const std::string& left, const std::string& right, double value) {
        auto [it, inserted] = index_.emplace(std::make_pair(left, right), entries_.size());
        if (inserted) {
            entries_.push_back({left, right, value});
        } else {
            entries_[it->second].value = value;
        }
    }

    struct Entry {
        std::string left;
        std::string right;
        double value;
    };
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::pair<std::string, std::string>, std::size_t, PairKeyHash> index_;
};

std::string featureName(const std::string& name) {
    return needsFeaEscape(name) ? "\\" + name : name;
}

std::string featureText(const AcceptedPairs& accepted) {
    std::string text = "\nlanguagesystem DFLT dflt;\nlanguagesystem latn dflt;\n\nfeature kern {\n";
    for (const auto& e : accepted.entries()) {
        text += "    pos " + featureName(e.left) + " " + featureName(e.right) + " " +
                integerText(e.value) + ";\n";
    }
    text += "} kern;\n";
    return text;
}

// A glyph name as a message shows it: white space and control characters as escapes.
std::string shownName(const std::string& name) {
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
void checkReadBack(const FeatureFile& file, const AcceptedPairs& accepted) {
    const auto& entries = accepted.entries();
    std::size_t index = 0;
    for (const FeatureBlock& block : file.features) {
        for (const PairRule& rule : block.rules) {
            if (index == entries.size())
                throw FeatureError(rule.firstPlace.line, rule.firstPlace.column,
                                   "the feature text holds more rules than kerning pairs");
            const auto& entry = entries[index++];
            const auto check = [](const std::string& wanted, const std::string& read,
                                  SourcePlace place) {
                if (wanted != read)
                    throw FeatureError(place.line, place.column,
                                       "glyph name " + shownName(wanted) +
                                           " cannot be written exactly in feature text (it reads "
                                           "back as " +
                                           shownName(read) + ")");
            };
            check(entry.left, rule.first, rule.firstPlace);
            check(entry.right, rule.second, rule.secondPlace);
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

bool needsFeaEscape(const std::string& name) {
    if (name.empty()) return false;
    if (name.find_first_not_of("0123456789") == std::string::npos) return false;
    return name.find_first_of(std::string_view(" ()+,-./;<>@[\\]{}")) != std::string::npos;
}

std::optional<std::vector<std::uint8_t>> setupKerning(
    std::ostream& out, std::ostream& err, const std::vector<KerningPairInput>& pairs,
    const std::vector<std::string>& glyphOrder, const std::map<std::string, std::string>& nameMap) {
    std::set<std::string> font(glyphOrder.begin(), glyphOrder.end());
    out << "\n=== Kerning Setup ===\n";
    out << "Received " << pairs.size() << " kerning pairs\n";
    out << "Font contains " << font.size() << " glyphs\n";

    auto finalName = [&](const std::optional<std::string>& raw) -> std::optional<std::string> {
        if (!raw) return std::nullopt;
        auto it = nameMap.find(*raw);
        return it != nameMap.end() ? it->second : *raw;
    };

    AcceptedPairs accepted;
    std::vector<std::string> reasons;
    for (const KerningPairInput& pair : pairs) {
        if (pair.readError) std::rethrow_exception(pair.readError);
        double value = std::trunc(pair.value);
        std::optional<std::string> left = finalName(pair.leftGlyph);
        std::optional<std::string> right = finalName(pair.rightGlyph);
        std::string leftText = left.value_or(kMissingName);
        std::string rightText = right.value_or(kMissingName);
        std::string label = leftText + "+" + rightText;
        if (value == 0) {
            reasons.push_back(label + " (value=0)");
        } else if (!left || !font.count(*left)) {
            reasons.push_back(label + " (left glyph '" + leftText + "' not in font)");
        } else if (!right || !font.count(*right)) {
            reasons.push_back(label + " (right glyph '" + rightText + "' not in font)");
        } else {
            accepted.put(*left, *right, value);
            out << "  Adding: " << leftText << " + " << rightText << " = " << integerText(value)
                << "\n";
        }
    }

    if (!reasons.empty()) {
        out << "Skipped " << reasons.size() << " pairs: ";
        for (std::size_t i = 0; i < reasons.size() && i < 5; ++i) {
            out << (i > 0 ? ", " : "") << reasons[i];
        }
        out << (reasons.size() > 5 ? " ..." : "") << "\n";
    }
    if (accepted.entries().empty()) {
        out << "No valid kerning pairs to add\n";
        return std::nullopt;
    }

    std::string text = featureText(accepted);
    out << "\nGenerated FEA code:\n" << text << "\n";

    try {
        const FeatureFile file = parseFeatureFile(text);
        checkReadBack(file, accepted);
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
