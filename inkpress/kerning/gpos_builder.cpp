#include "inkpress/kerning/gpos_builder.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "inkpress/bytes/byte_writer.hpp"
#include "inkpress/kerning/feature_error.hpp"

namespace inkpress::kerning {
namespace {

constexpr std::size_t kMaxOffset16 = 0xFFFF;
constexpr std::uint16_t kPairPos = 2;
constexpr std::uint16_t kExtensionPos = 9;
constexpr std::uint16_t kValueXAdvance = 0x0004;

// The sizes that offsets are counted from. The GPOS header: majorVersion, minorVersion and the
// script, feature and lookup list offsets.
constexpr std::size_t kGposHeaderSize = 10;
// ScriptList, FeatureList: a count, then records of a tag and an offset.
constexpr std::size_t kListHeaderSize = 2;
constexpr std::size_t kTagOffsetRecordSize = 6;
// Script: defaultLangSysOffset, langSysCount; LangSys: lookupOrderOffset, requiredFeatureIndex,
// featureIndexCount; Feature: featureParamsOffset, lookupIndexCount.
constexpr std::size_t kScriptHeaderSize = 4;
constexpr std::size_t kLangSysHeaderSize = 6;
constexpr std::size_t kFeatureHeaderSize = 4;
// LookupList: lookupCount; Lookup: lookupType, lookupFlag, subTableCount; an Extension subtable:
// posFormat, extensionLookupType, extensionOffset (32 bits).
constexpr std::size_t kLookupListHeaderSize = 2;
constexpr std::size_t kLookupHeaderSize = 6;
constexpr std::size_t kExtensionPosSize = 8;
// PairPos format 1: posFormat, coverageOffset, valueFormat1, valueFormat2, pairSetCount; a PairSet:
// pairValueCount, then records of secondGlyph and one value (the x advance).
constexpr std::size_t kPairPosHeaderSize = 10;
constexpr std::size_t kPairSetHeaderSize = 2;
constexpr std::size_t kPairValueRecordSize = 4;
// Coverage format 1: coverageFormat, glyphCount, then glyph ids; format 2 ranges instead of glyph
// ids: startGlyphID, endGlyphID, startCoverageIndex.
constexpr std::size_t kCoverageHeaderSize = 4;
constexpr std::size_t kRangeRecordSize = 6;
constexpr std::size_t kOffset16Size = 2;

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
    ByteWriter out;
    if (kRangeRecordSize * ranges < sizeof(std::uint16_t) * glyphs.size()) {
        out.u16(2);
        out.u16(std::uint32_t(ranges));
        for (std::size_t i = 0; i < glyphs.size();) {
            std::size_t j = i;
            while (j + 1 < glyphs.size() && glyphs[j + 1] == glyphs[j] + 1) ++j;
            out.u16(glyphs[i]);
            out.u16(glyphs[j]);
            out.u16(std::uint32_t(i));  // coverage index of the range's first glyph
            i = j + 1;
        }
    } else {
        out.u16(1);
        out.u16(std::uint32_t(glyphs.size()));
        for (std::uint16_t g : glyphs) out.u16(g);
    }
    return out.take();
}

std::size_t pairSetSize(const PairSet& set) {
    return kPairSetHeaderSize + kPairValueRecordSize * set.size();
}

// One PairPos format 1 subtable: header, PairSet offsets, coverage, then the PairSets.
Bytes pairPosSubtable(const PairSet* begin, const PairSet* end) {
    std::vector<std::uint16_t> firsts;
    for (auto it = begin; it != end; ++it) firsts.push_back(it->first);
    Bytes cover = coverage(firsts);
    ByteWriter out;
    std::size_t headerSize = kPairPosHeaderSize + kOffset16Size * firsts.size();
    out.u16(1);  // posFormat
    out.u16(std::uint32_t(headerSize));
    out.u16(kValueXAdvance);
    out.u16(0);
    out.u16(std::uint32_t(firsts.size()));
    std::size_t offset = headerSize + cover.size();
    for (auto it = begin; it != end; ++it) {
        out.u16(std::uint32_t(offset));
        offset += pairSetSize(*it);
    }
    out.append(cover);
    for (auto it = begin; it != end; ++it) {
        out.u16(std::uint32_t(it->size()));
        for (const Pair* p = it->begin; p != it->end; ++p) {
            out.u16(p->second);
            out.u16(std::uint16_t(p->value));
        }
    }
    return out.take();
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
            std::size_t start = kPairPosHeaderSize + kOffset16Size * (count + 1) +
                                kCoverageHeaderSize + sizeof(std::uint16_t) * (count + 1) +
                                setsSize;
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
    std::size_t position = kLookupListHeaderSize + kOffset16Size * lookups.size();
    for (const auto& subtables : lookups) {
        if (position > kMaxOffset16) fits = false;
        std::size_t inner = kLookupHeaderSize + kOffset16Size * subtables.size();
        for (const Bytes& s : subtables) {
            if (inner > kMaxOffset16) fits = false;
            inner += s.size();
        }
        position += inner;
    }

    ByteWriter out;
    out.u16(std::uint32_t(lookups.size()));
    std::vector<std::size_t> lookupOffsetSlots;
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        lookupOffsetSlots.push_back(out.size());
        out.u16(0);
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
        out.patchU16(lookupOffsetSlots[i], std::uint32_t(lookupStart));
        const auto& subtables = lookups[i];
        out.u16(fits ? kPairPos : kExtensionPos);
        out.u16(0);  // lookupFlag
        out.u16(std::uint32_t(subtables.size()));
        std::size_t offset = kLookupHeaderSize + kOffset16Size * subtables.size();
        for (const Bytes& s : subtables) {
            out.u16(std::uint32_t(offset));
            offset += fits ? s.size() : kExtensionPosSize;
        }
        for (const Bytes& s : subtables) {
            if (fits) {
                out.append(s);
            } else {
                std::size_t extension = out.size();
                out.u16(1);  // posFormat
                out.u16(kPairPos);
                pending.push_back({out.size(), extension, &s});
                out.u32(0);
            }
        }
    }
    for (const Pending& p : pending) {
        out.patchU32(p.slot, std::uint32_t(out.size() - p.extension));
        out.append(*p.subtable);
    }
    return out.take();
}

// Every language system gets every feature; scripts and language systems sorted by tag.
Bytes scriptList(const std::vector<LanguageSystem>& systems, std::size_t featureCount) {
    std::map<std::string, std::map<std::string, bool>> scripts;  // script -> languages
    for (const LanguageSystem& s : systems) scripts[s.script][s.language] = true;
    auto langSys = [&](ByteWriter& out) {
        out.u16(0);       // lookupOrderOffset
        out.u16(0xFFFF);  // requiredFeatureIndex: none
        out.u16(std::uint32_t(featureCount));
        for (std::size_t f = 0; f < featureCount; ++f) out.u16(std::uint32_t(f));
    };
    std::size_t langSysSize = kLangSysHeaderSize + sizeof(std::uint16_t) * featureCount;
    ByteWriter out;
    out.u16(std::uint32_t(scripts.size()));
    std::size_t offset = kListHeaderSize + kTagOffsetRecordSize * scripts.size();
    std::vector<Bytes> tables;
    for (const auto& [script, languages] : scripts) {
        bool hasDefault = languages.count("dflt") > 0;
        std::size_t others = languages.size() - (hasDefault ? 1 : 0);
        ByteWriter table;
        std::size_t inner = kScriptHeaderSize + kTagOffsetRecordSize * others;
        table.u16(hasDefault ? std::uint32_t(inner) : 0);
        table.u16(std::uint32_t(others));
        if (hasDefault) inner += langSysSize;
        for (const auto& [language, unused] : languages) {
            if (language == "dflt") continue;
            table.tag(language);
            table.u16(std::uint32_t(inner));
            inner += langSysSize;
        }
        if (hasDefault) langSys(table);
        for (std::size_t i = 0; i < others; ++i) langSys(table);
        out.tag(script);
        out.u16(std::uint32_t(offset));
        offset += table.size();
        tables.push_back(table.take());
    }
    for (const Bytes& t : tables) out.append(t);
    return out.take();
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

    ByteWriter featureList;
    featureList.u16(std::uint32_t(featureLookups.size()));
    std::size_t offset = kListHeaderSize + kTagOffsetRecordSize * featureLookups.size();
    for (const auto& [tag, indices] : featureLookups) {
        featureList.tag(tag);
        featureList.u16(std::uint32_t(offset));
        offset += kFeatureHeaderSize + sizeof(std::uint16_t) * indices.size();
    }
    for (const auto& [tag, indices] : featureLookups) {
        featureList.u16(0);  // featureParamsOffset
        featureList.u16(std::uint32_t(indices.size()));
        for (std::uint16_t index : indices) featureList.u16(index);
    }

    const std::size_t featureListStart = kGposHeaderSize + scripts.size();
    const std::size_t lookupListStart = featureListStart + featureList.size();
    ByteWriter gpos;
    gpos.u16(1);  // majorVersion
    gpos.u16(0);  // minorVersion
    gpos.u16(kGposHeaderSize);
    gpos.u16(std::uint32_t(featureListStart));
    gpos.u16(std::uint32_t(lookupListStart));
    gpos.append(scripts);
    gpos.append(featureList.bytes());
    gpos.append(lookupList(lookups, lookupListStart));
    return gpos.take();
}

}  // namespace inkpress::kerning
