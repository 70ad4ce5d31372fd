// The names of the glyph canvas's guide lines, each placed so that no two overlap.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace quillmark::editing {

// One name as drawn: the text centred in rect, in view points.
struct GuideLabel {
    QString text;
    QColor colour;
    QRectF rect;
};

// A name and the point it is centred on when nothing stands in its way.
struct GuideLabelWish {
    QString text;
    QColor colour;
    QPointF centre;
};

// Space kept between two names set one above the other, in points.
inline constexpr double guideLabelGap = 2;

// Places the names within area, in the order given. A name stands at its wish unless others are
// in the way: names that would overlap are set one above the other in the order of their wished
// heights, as a column centred where they wish to be on average (so lines too close for their
// names, or at one height, keep them apart). A column that would leave the area is moved into
// it.
std::vector<GuideLabel> placeGuideLabels(const std::vector<GuideLabelWish>& wishes,
                                         const QFont& font, QSizeF area);

}  // namespace quillmark::editing
