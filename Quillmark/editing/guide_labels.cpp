#include "Quillmark/editing/guide_labels.hpp"

#include <QFontMetricsF>
#include <algorithm>
#include <numeric>

namespace quillmark::editing {

namespace {

// Consecutive names (in the order of their wished heights) set as one column.
struct Column {
    std::size_t first = 0;
    std::size_t count = 0;
    double height = 0;
    // The sum over its names of where each would put the column's top.
    double wishedTopSum = 0;

    double top() const { return wishedTopSum / static_cast<double>(count); }
    double bottom() const { return top() + height; }
};

}  // namespace

std::vector<GuideLabel> placeGuideLabels(const std::vector<GuideLabelWish>& wishes,
                                         const QFont& font, QSizeF area) {
    const QFontMetricsF metrics(font);
    std::vector<GuideLabel> labels;
    labels.reserve(wishes.size());
    for (const GuideLabelWish& wish : wishes) {
        QRectF rect(QPointF(), QSizeF(metrics.horizontalAdvance(wish.text), metrics.height()));
        rect.moveCenter(wish.centre);
        rect.moveRight(std::min(rect.right(), area.width()));
        rect.moveLeft(std::max(rect.left(), 0.0));
        labels.push_back({wish.text, wish.colour, rect});
    }

    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return labels[a].rect.center().y() < labels[b].rect.center().y();
    });

    // Each name starts a column of its own; a column that meets the one above joins it.
    std::vector<Column> columns;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const QRectF& rect = labels[order[i]].rect;
        columns.push_back({i, 1, rect.height(), rect.top()});
        while (columns.size() > 1) {
            Column& above = columns[columns.size() - 2];
            const Column& below = columns.back();
            if (above.bottom() + guideLabelGap <= below.top()) {
                break;
            }
            const double shift = above.height + guideLabelGap;
            above.wishedTopSum += below.wishedTopSum - static_cast<double>(below.count) * shift;
            above.height += guideLabelGap + below.height;
            above.count += below.count;
            columns.pop_back();
        }
    }
    for (const Column& column : columns) {
        double top = column.top();
        for (std::size_t i = column.first; i < column.first + column.count; ++i) {
            QRectF& rect = labels[order[i]].rect;
            rect.moveTop(top);
            top = rect.bottom() + guideLabelGap;
        }
    }

    // Into the area: down from its top edge, then up from its bottom edge.
    double lowestTop = 0;
    for (std::size_t index : order) {
        QRectF& rect = labels[index].rect;
        rect.moveTop(std::max(rect.top(), lowestTop));
        lowestTop = rect.bottom() + guideLabelGap;
    }
    double highestBottom = area.height();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        QRectF& rect = labels[*it].rect;
        rect.moveBottom(std::min(rect.bottom(), highestBottom));
        highestBottom = rect.top() - guideLabelGap;
    }
    return labels;
}

}  // namespace quillmark::editing
