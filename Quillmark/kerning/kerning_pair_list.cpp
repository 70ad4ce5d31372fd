/*
 * Filters and sorts kerning pairs for the list and holds the result in a Qt list model.
 * filteredPairPositions does the work and returns indices into the project's vector; filteredPairs
 * copies the pairs at those indices. The model also keeps a snapshot of each source pair's id and
 * names, plus the filter text. With it, refresh can tell a change of values alone from a
 * structural change, and then emit per-row dataChanged instead of a reset.
 */
#include "Quillmark/kerning/kerning_pair_list.hpp"

#include <algorithm>
#include <string>

#include "Quillmark/kerning/kerning_pair_row.hpp"
#include "Quillmark/kerning/kerning_text.hpp"

namespace quillmark::kerning {

std::vector<std::size_t> filteredPairPositions(const std::vector<core::KerningPair>& pairs,
                                               std::string_view filterText) {
    // Each kept pair carries its sort key and its index in the input vector.
    struct Keyed {
        std::u32string key;
        std::size_t position;
    };
    std::vector<Keyed> kept;
    kept.reserve(pairs.size());
    for (std::size_t position = 0; position < pairs.size(); ++position) {
        const core::KerningPair& pair = pairs[position];
        // An empty filter keeps every pair; otherwise a match in either name is enough.
        if (!filterText.empty() && !localizedCaseInsensitiveContains(pair.leftGlyph, filterText) &&
            !localizedCaseInsensitiveContains(pair.rightGlyph, filterText)) {
            continue;
        }
        // The key is built from the joined names, so "A"+"V" sorts as "AV". ("AB","C") and
        // ("A","BC") get the same key, and the stable sort keeps them in project order.
        kept.push_back({plainOrderKey(pair.leftGlyph + pair.rightGlyph), position});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    std::vector<std::size_t> positions;
    positions.reserve(kept.size());
    for (const Keyed& entry : kept) {
        positions.push_back(entry.position);
    }
    return positions;
}

std::vector<core::KerningPair> filteredPairs(const std::vector<core::KerningPair>& pairs,
                                             std::string_view filterText) {
    std::vector<core::KerningPair> result;
    for (const std::size_t position : filteredPairPositions(pairs, filterText)) {
        result.push_back(pairs[position]);
    }
    return result;
}

bool KerningPairListModel::sameSources(const std::vector<core::KerningPair>& pairs,
                                       std::string_view filterText) const {
    // Requires an earlier refresh, the same filter text, the same number of pairs, and matching id
    // and names at every position; values are not compared.
    return hasSources_ && filterText == filterText_ &&
           std::equal(sources_.begin(), sources_.end(), pairs.begin(), pairs.end(),
                      [](const Source& source, const core::KerningPair& pair) {
                          return source.id == pair.id && source.leftGlyph == pair.leftGlyph &&
                                 source.rightGlyph == pair.rightGlyph;
                      });
}

void KerningPairListModel::refresh(const std::vector<core::KerningPair>& pairs,
                                   std::string_view filterText) {
    if (sameSources(pairs, filterText)) {
        // Same pairs, names and order: the rows stand where they stood; values may differ.
        for (std::size_t row = 0; row < pairs_.size(); ++row) {
            const core::KerningPair& pair = pairs[positions_[row]];
            if (pair.value != pairs_[row].value) {
                pairs_[row].value = pair.value;
                const QModelIndex changed = index(static_cast<int>(row));
                emit dataChanged(changed, changed);
            }
        }
        return;
    }
    std::vector<std::size_t> positions = filteredPairPositions(pairs, filterText);
    std::vector<core::KerningPair> rows;
    rows.reserve(positions.size());
    for (const std::size_t position : positions) {
        rows.push_back(pairs[position]);
    }
    // setPairs clears hasSources_, so the snapshot below must be rebuilt after it, not before.
    setPairs(std::move(rows));
    positions_ = std::move(positions);
    sources_.clear();
    sources_.reserve(pairs.size());
    for (const core::KerningPair& pair : pairs) {
        sources_.push_back({pair.id, pair.leftGlyph, pair.rightGlyph});
    }
    filterText_ = std::string(filterText);
    hasSources_ = true;
}

void KerningPairListModel::setPairs(std::vector<core::KerningPair> pairs) {
    // A direct call invalidates the snapshot, so the next refresh filters and sorts again.
    hasSources_ = false;
    // Compares ids only. Same ids in the same order update in place, row by row, with full-pair
    // inequality; any other difference resets the model.
    const bool sameRows = std::equal(
        pairs.begin(), pairs.end(), pairs_.begin(), pairs_.end(),
        [](const core::KerningPair& a, const core::KerningPair& b) { return a.id == b.id; });
    if (!sameRows) {
        beginResetModel();
        pairs_ = std::move(pairs);
        endResetModel();
        return;
    }
    for (std::size_t row = 0; row < pairs.size(); ++row) {
        if (pairs[row] != pairs_[row]) {
            pairs_[row] = std::move(pairs[row]);
            const QModelIndex changed = index(static_cast<int>(row));
            emit dataChanged(changed, changed);
        }
    }
}

// A linear scan over the shown rows, so a pair hidden by the filter gives -1.
int KerningPairListModel::rowOf(const core::Uuid& pairId) const {
    for (std::size_t row = 0; row < pairs_.size(); ++row) {
        if (pairs_[row].id == pairId) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

int KerningPairListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(pairs_.size());
}

QVariant KerningPairListModel::data(const QModelIndex& index, int role) const {
    // Out-of-range or invalid indexes get an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const core::KerningPair& pair = pairs_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // Display and accessibility share the names text.
            return QString::fromStdString(KerningPairRow{pair}.namesText());
        case rowRole:
            return QVariant::fromValue(KerningPairRow{pair});
        case pairIdRole:
            return QString::fromStdString(pair.id.toString());
        default:
            return {};
    }
}

}  // namespace quillmark::kerning
