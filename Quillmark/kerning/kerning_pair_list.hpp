// The pairs the kerning list shows, filtered by the search text and in plain name order, and the
// list model that holds them for the list view.
#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Quillmark/core/model/kerning_pair.hpp"
#include "Quillmark/core/model/uuid.hpp"

namespace quillmark::kerning {

// The pairs whose left or right name contains filterText (case-insensitive; all when it is
// empty), stably sorted by left name + right name in code-point order.
std::vector<core::KerningPair> filteredPairs(const std::vector<core::KerningPair>& pairs,
                                             std::string_view filterText);
// The same pairs as list positions.
std::vector<std::size_t> filteredPairPositions(const std::vector<core::KerningPair>& pairs,
                                               std::string_view filterText);

class KerningPairListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    // The row's KerningPairRow value, for the delegate; and the pair's id as text.
    static constexpr int rowRole = Qt::UserRole + 1;
    static constexpr int pairIdRole = Qt::UserRole + 2;

    using QAbstractListModel::QAbstractListModel;

    // Replaces the rows; rows of the same pairs in the same order are updated in place, so the
    // view keeps its scroll position while a value changes.
    void setPairs(std::vector<core::KerningPair> pairs);
    // Shows filteredPairs(pairs, filterText). While no pair came, went, moved or changed a name
    // and the text is the same, the rows keep their order and only changed values are updated.
    void refresh(const std::vector<core::KerningPair>& pairs, std::string_view filterText);
    const std::vector<core::KerningPair>& pairs() const { return pairs_; }
    // The row of the first pair with this id, or -1.
    int rowOf(const core::Uuid& pairId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    // What the rows were filtered and sorted from: each pair's id and names in list order.
    struct Source {
        core::Uuid id;
        std::string leftGlyph;
        std::string rightGlyph;
    };
    bool sameSources(const std::vector<core::KerningPair>& pairs,
                     std::string_view filterText) const;

    std::vector<core::KerningPair> pairs_;
    std::vector<std::size_t> positions_;  // each row's list position, while sources_ is valid
    std::vector<Source> sources_;
    std::string filterText_;
    bool hasSources_ = false;
};

}  // namespace quillmark::kerning
