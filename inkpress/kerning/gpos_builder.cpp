#include "inkpress/kerning/gpos_builder.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "inkpress/kerning/feature_error.hpp"

namespace inkpress::kerning {
namespace {

constexpr std::size_t kMaxOffset16 = 0xFFFF;
constexpr std::uint16_t kPairPos = 2;
constexpr std::uint16_t kExtensionPos = 9;
constexpr std::uint16_t kValueXAdvance = 0x0004;

using Bytes = std::vector<std::uint8_t>;

void putU16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}
void putU32(Bytes& out, std::uint32_t v) {
    putU16(out, v >> 16);
    putU16(out, v & 0xFFFF);
}
void putTag(Bytes& out, const std::string& tag) {
    for (std::size_t i = 0; i < 4; ++i) out.push_back(i < tag.size() ? std::uint8_t(tag[i]) : ' ');
}
void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// One rule resolved to glyph ids: the advance adjustment of first when second follows it.
struct Pair {
    std::uint16_t first;
    std::uint16_t second;
    std::int16_t value;
};

// The pairs of one first glyph: a run of the sorted pair list.
struct PairSet {
    std::uint16_t first;
    const Pair* begin;
    const Pair* end;
    std::size_t size() const { return std::size_t(end - begin); }
};

// Sorted by first and second glyph, one entry per pair: the first rule for a pair wins.
void sortPairs(std::vector<Pair>& pairs) {
    const auto key = [](const Pair& p) { return (std::uint32_t(p.first) << 16) | p.second; };
    std::stable_sort(pairs.begin(), pairs.end(),
                     [&](const Pair& a, const Pair& b) { return key(a) < key(b); });
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [&](const Pair& a, const Pair& b) { return key(a) == key(b); }),
                pairs.end());
}

std::vector<PairSet> pairSets(const std::vector<Pair>& sorted) {
    std::vector<PairSet> sets;
    for (const Pair* p = sorted.data(); p != sorted.data() + sorted.size();) {
        const Pair* end = p;
        while (end != sorted.data() + sorted.size() && end->first == p->first) ++end;
        sets.push_back({p->first, p, end});
        p = end;
    }
    return sets;
}

Bytes coverage(const std::vector<std::uint16_t>& glyphs) {
    std::size_t ranges = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (i == 0 || glyphs[i] != glyphs[i - 1] + 1) ++ranges;
    }
    Bytes out;
    if (6 * ranges < 2 * glyphs.size()) {
        putU16(out, 2);
        putU16(out, std::uint32_t(ranges));
        for (std::size_t i = 0; i < glyphs.size();) {
            std::size_t j = i;
            while (j + 1 < glyphs.size() && glyphs[j + 1] == glyphs[j] + 1) ++j;
            putU16(out, glyphs[i]);
            putU16(out, glyphs[j]);
            putU16(out, std::uint32_t(i));  // coverage index of the range's first glyph
            i = j + 1;
        }
    } else {
        putU16(out, 1);
        putU16(out, std::uint32_t(glyphs.size()));
        for (std::uint16_t g : glyphs) putU16(out, g);
    }
    return out;
}

std::size_t pairSetSize(const PairSet& set) {
    return 2 + 4 * set.size();
}

// One PairPos format 1 subtable: header, PairSet offsets, coverage, then the PairSets.
Bytes pairPosSubtable(const PairSet* begin, const PairSet* end) {
    std::vector<std::uint16_t> firsts;
    for (auto it = begin; it != end; ++it) firsts.push_back(it->first);
    Bytes cover = coverage(firsts);
    Bytes out;
    std::size_t headerSize = 10 + 2 * firsts.size();
    putU16(out, 1);
    putU16(out, std::uint32_t(headerSize));
    putU16(out, kValueXAdvance);
    putU16(out, 0);
    putU16(out, std::uint32_t(firsts.size()));
    std::size_t offset = headerSize + cover.size();
    for (auto it = begin; it != end; ++it) {
        putU16(out, std::uint32_t(offset));
        offset += pairSetSize(*it);
    }
    append(out, cover);
    for (auto it = begin; it != end; ++it) {
        putU16(out, std::uint32_t(it->size()));
        for (const Pair* p = it->begin; p != it->end; ++p) {
            putU16(out, p->second);
            putU16(out, std::uint16_t(p->value));
        }
    }
    return out;
}

// Splits the pairs by first glyph into subtables whose every PairSet starts within 16-bit reach.
std::vector<Bytes> pairPosSubtables(const std::vector<PairSet>& sets) {
    std::vector<Bytes> subtables;
    const PairSet* begin = sets.data();
    const PairSet* const last = sets.data() + sets.size();
    while (begin != last) {
        const PairSet* end = begin;
        std::size_t count = 0, setsSize = 0;
        while (end != last) {
            // Worst case for the subtable with this first glyph added: format 1 coverage.
            std::size_t start = 10 + 2 * (count + 1) + 4 + 2 * (count + 1) + setsSize;
            if (count > 0 && start > kMaxOffset16) break;
            setsSize += pairSetSize(*end);
            ++count;
            ++end;
        }
        subtables.push_back(pairPosSubtable(begin, end));
        begin = end;
    }
    return subtables;
}

Bytes lookupList(const std::vector<std::vector<Bytes>>& lookups, std::size_t lookupListStart) {
    // Plain PairPos lookups, each followed by its subtables, when every 16-bit offset reaches.
    bool fits = lookupListStart <= kMaxOffset16;
    std::size_t position = 2 + 2 * lookups.size();
    for (const auto& subtables : lookups) {
        if (position > kMaxOffset16) fits = false;
        std::size_t inner = 6 + 2 * subtables.size();
        for (const Bytes& s : subtables) {
            if (inner > kMaxOffset16) fits = false;
            inner += s.size();
        }
        position += inner;
    }

    Bytes out;
    putU16(out, std::uint32_t(lookups.size()));
    std::vector<std::size_t> lookupOffsetSlots;
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        lookupOffsetSlots.push_back(out.size());
        putU16(out, 0);
    }
    struct Pending {
        std::size_t slot;       // where the 32-bit offset goes
        std::size_t extension;  // start of the extension subtable it is relative to
        const Bytes* subtable;
    };
    std::vector<Pending> pending;
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        std::size_t lookupStart = out.size();
        if (lookupStart > kMaxOffset16) {
            throw std::length_error("too many kerning lookups for one GPOS table");
        }
        out[lookupOffsetSlots[i]] = std::uint8_t(lookupStart >> 8);
        out[lookupOffsetSlots[i] + 1] = std::uint8_t(lookupStart);
        const auto& subtables = lookups[i];
        putU16(out, fits ? kPairPos : kExtensionPos);
        putU16(out, 0);
        putU16(out, std::uint32_t(subtables.size()));
        std::size_t offset = 6 + 2 * subtables.size();
        for (const Bytes& s : subtables) {
            putU16(out, std::uint32_t(offset));
            offset += fits ? s.size() : 8;
        }
        for (const Bytes& s : subtables) {
            if (fits) {
                append(out, s);
            } else {
                std::size_t extension = out.size();
                putU16(out, 1);
                putU16(out, kPairPos);
                pending.push_back({out.size(), extension, &s});
                putU32(out, 0);
            }
        }
    }
    for (const Pending& p : pending) {
        std::uint32_t offset = std::uint32_t(out.size() - p.extension);
        out[p.slot] = std::uint8_t(offset >> 24);
        out[p.slot + 1] = std::uint8_t(offset >> 16);
        out[p.slot + 2] = std::uint8_t(offset >> 8);
        out[p.slot + 3] = std::uint8_t(offset);
        append(out, *p.subtable);
    }
    return out;
}

// Every language system gets every feature; scripts and language systems sorted by tag.
Bytes scriptList(const std::vector<LanguageSystem>& systems, std::size_t featureCount) {
    std::map<std::string, std::map<std::string, bool>> scripts;  // script -> languages
    for (const LanguageSystem& s : systems) scripts[s.script][s.language] = true;
    auto langSys = [&](Bytes& out) {
        putU16(out, 0);
        putU16(out, 0xFFFF);
        putU16(out, std::uint32_t(featureCount));
        for (std::size_t f = 0; f < featureCount; ++f) putU16(out, std::uint32_t(f));
    };
    std::size_t langSysSize = 6 + 2 * featureCount;
    Bytes out;
    putU16(out, std::uint32_t(scripts.size()));
    std::size_t offset = 2 + 6 * scripts.size();
    std::vector<Bytes> tables;
    for (const auto& [script, languages] : scripts) {
        bool hasDefault = languages.count("dflt") > 0;
        std::size_t others = languages.size() - (hasDefault ? 1 : 0);
        Bytes table;
        std::size_t inner = 4 + 6 * others;
        putU16(table, hasDefault ? std::uint32_t(inner) : 0);
        putU16(table, std::uint32_t(others));
        if (hasDefault) inner += langSysSize;
        for (const auto& [language, unused] : languages) {
            if (language == "dflt") continue;
            putTag(table, language);
            putU16(table, std::uint32_t(inner));
            inner += langSysSize;
        }
        if (hasDefault) langSys(table);
        for (std::size_t i = 0; i < others; ++i) langSys(table);
        putTag(out, script);
        putU16(out, std::uint32_t(offset));
        offset += table.size();
        tables.push_back(std::move(table));
    }
    for (const Bytes& t : tables) append(out, t);
    return out;
}

}  // namespace

std::vector<std::uint8_t> buildGpos(const FeatureFile& features,
                                    const std::vector<std::string>& glyphOrder) {
    std::unordered_map<std::string_view, std::uint16_t> ids;
    ids.reserve(glyphOrder.size());
    for (std::size_t i = 0; i < glyphOrder.size() && i <= 0xFFFF; ++i) {
        ids.emplace(glyphOrder[i], std::uint16_t(i));
    }
    auto resolve = [&](std::string_view name, SourcePlace place) {
        auto it = ids.find(name);
        if (it == ids.end()) {
            throw FeatureError(place.line, place.column,
                               "glyph '" + std::string(name) + "' is not in the font");
        }
        return it->second;
    };

    // feature tag -> lookup indices; one lookup per feature block with rules.
    std::map<std::string, std::vector<std::uint16_t>> featureLookups;
    std::vector<std::vector<Bytes>> lookups;
    for (const FeatureBlock& block : features.features) {
        if (block.rules.empty()) continue;
        std::vector<Pair> pairs;
        pairs.reserve(block.rules.size());
        for (const PairRule& rule : block.rules) {
            pairs.push_back({resolve(rule.first, rule.firstPlace),
                             resolve(rule.second, rule.secondPlace), rule.value});
        }
        sortPairs(pairs);
        featureLookups[block.tag].push_back(std::uint16_t(lookups.size()));
        lookups.push_back(pairPosSubtables(pairSets(pairs)));
    }

    std::vector<LanguageSystem> systems = features.languageSystems;
    if (systems.empty()) systems.push_back({"DFLT", "dflt", {}});
    Bytes scripts = scriptList(systems, featureLookups.size());

    Bytes featureList;
    putU16(featureList, std::uint32_t(featureLookups.size()));
    std::size_t offset = 2 + 6 * featureLookups.size();
    for (const auto& [tag, indices] : featureLookups) {
        putTag(featureList, tag);
        putU16(featureList, std::uint32_t(offset));
        offset += 4 + 2 * indices.size();
    }
    for (const auto& [tag, indices] : featureLookups) {
        putU16(featureList, 0);
        putU16(featureList, std::uint32_t(indices.size()));
        for (std::uint16_t index : indices) putU16(featureList, index);
    }

    std::size_t lookupListStart = 10 + scripts.size() + featureList.size();
    Bytes gpos;
    putU16(gpos, 1);
    putU16(gpos, 0);
    putU16(gpos, 10);
    putU16(gpos, std::uint32_t(10 + scripts.size()));
    putU16(gpos, std::uint32_t(lookupListStart));
    append(gpos, scripts);
    append(gpos, featureList);
    append(gpos, lookupList(lookups, lookupListStart));
    return gpos;
}

}  // namespace inkpress::kerning
