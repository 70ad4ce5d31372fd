#include "Quillmark/kerning/kerning_pair_list.hpp"

#include <algorithm>
#include <string>

#include "Quillmark/kerning/kerning_pair_row.hpp"
#include "Quillmark/kerning/kerning_text.hpp"

namespace quillmark::ui {

std::vector<core::KerningPair> filteredPairs(const std::vector<core::KerningPair>& pairs,
                                             std::string_view filterText) {
    struct Keyed {
        std::u32string key;
        const core::KerningPair* pair;
    };
    std::vector<Keyed> kept;
    kept.reserve(pairs.size());
    for (const core::KerningPair& pair : pairs) {
        if (!filterText.empty() && !localizedCaseInsensitiveContains(pair.leftGlyph, filterText) &&
            !localizedCaseInsensitiveContains(pair.rightGlyph, filterText)) {
            continue;
        }
        kept.push_back({plainOrderKey(pair.leftGlyph + pair.rightGlyph), &pair});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    std::vector<core::KerningPair> result;
    result.reserve(kept.size());
    for (const Keyed& entry : kept) {
        result.push_back(*entry.pair);
    }
    return result;
}

void KerningPairListModel::setPairs(std::vector<core::KerningPair> pairs) {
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

int KerningPairListModel::rowOf(const core::Uuid& pairId) const {
    for (std::size_t row = 0; row < pairs_.size(); ++row) {
        if (pairs_[row].id == pairId) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

int KerningPairListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(pairs_.size());
}

QVariant KerningPairListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const core::KerningPair& pair = pairs_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(KerningPairRow{pair}.namesText());
        case rowRole:
            return QVariant::fromValue(KerningPairRow{pair});
        case pairIdRole:
            return QString::fromStdString(pair.id.toString());
        default:
            return {};
    }
}

}  // namespace quillmark::ui
