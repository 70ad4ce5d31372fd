// One row of the kerning pair list: the two glyph names, and the value with its sign, drawn in
// the accent colour unless it is 0.
#pragma once

#include <QStyledItemDelegate>
#include <string>

#include "Quillmark/core/model/kerning_pair.hpp"

namespace quillmark::kerning {

struct KerningPairRow {
    core::KerningPair pair;

    // "left right"
    std::string namesText() const { return pair.leftGlyph + " " + pair.rightGlyph; }
    // "%+.0f": +0, -35, +120
    std::string valueText() const;
    bool valueIsAccented() const { return pair.value != 0; }
};

// Paints the rows of the pair list's model (the row is in KerningPairListModel::rowRole).
class KerningPairRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace quillmark::kerning
