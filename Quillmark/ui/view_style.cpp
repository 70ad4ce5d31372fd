/*
 * Turns a text role into a font by scaling the base font's point size and setting bold where the
 * role asks for it. It finds a truly monospaced font by measuring glyph advances rather than
 * trusting the family's flag. The result for the desktop's fixed font is cached until that font
 * changes. It also reads the palette's roles and scales a colour's alpha.
 */
#include "Quillmark/ui/view_style.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>

namespace quillmark::ui::style {

namespace {

// The ramp's sizes against a 13-point body.
qreal sizeFactor(TextStyle style) {
    // The point size is scaled, not replaced: a 13-point base gives title 17 and caption 10, and a
    // 10-point base gives title 10 × 17 / 13 ≈ 13.08.
    switch (style) {
        case TextStyle::largeTitle:
            return 21.0 / 13.0;
        case TextStyle::title:
            return 17.0 / 13.0;
        case TextStyle::sectionTitle:
            return 15.0 / 13.0;
        case TextStyle::headline:
        case TextStyle::body:
            return 1.0;
        case TextStyle::callout:
            return 12.0 / 13.0;
        case TextStyle::subheadline:
            return 11.0 / 13.0;
        case TextStyle::caption:
            return 10.0 / 13.0;
    }
    // Reached only by a value outside the named enumerators.
    return 1.0;
}

// Narrow, wide, digit and punctuation: a proportional font gives them different advances.
bool hasOneAdvance(const QFont& font) {
    // Each of the four characters is measured against the first one; any difference over 0.01
    // makes the font proportional.
    const QFontMetricsF metrics(font);
    const QString sample = QStringLiteral("iW0.");
    const qreal advance = metrics.horizontalAdvance(sample.front());
    for (const QChar character : sample) {
        if (qAbs(metrics.horizontalAdvance(character) - advance) > 0.01) {
            return false;
        }
    }
    return true;
}

}  // namespace

QFont font(TextStyle style, const QFont& base) {
    QFont styled = base;
    // pointSizeF is -1 for a font sized in pixels, so 10 points stands in as the base for scaling.
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    styled.setPointSizeF(size * sizeFactor(style));
    // Only these two roles are bold, and largeTitle is not.
    if (style == TextStyle::title || style == TextStyle::headline) {
        styled.setBold(true);
    }
    return styled;
}

QFont font(TextStyle style) {
    return font(style, QApplication::font());
}

QFont monospacedFont(const QFont& candidate) {
    if (hasOneAdvance(candidate)) {
        return candidate;
    }
    // fontconfig's monospace alias can name a font not marked so (Noto Sans Mono, for one).
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        // A family that is private or not flagged fixed-pitch is skipped. A flagged family must
        // still pass the advance test before it is returned.
        if (!QFontDatabase::isFixedPitch(family) || QFontDatabase::isPrivateFamily(family)) {
            continue;
        }
        QFont font = candidate;
        font.setFamilies({family});
        if (hasOneAdvance(font)) {
            return font;
        }
    }
    return candidate;
}

QFont monospacedFont() {
    // Asked for at every paint of some rows: look for a fallback once per desktop fixed font.
    static QString checkedKey;
    static QFont checked;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A change of the desktop's fixed font changes its key, so the search runs again only then.
    if (fixed.key() != checkedKey) {
        checked = monospacedFont(fixed);
        checkedKey = fixed.key();
    }
    return checked;
}

QFont monospacedFont(TextStyle style) {
    const QFont styled = font(style);
    QFont fixed = monospacedFont();
    // Size and weight come from the proportional style, so monospaced text matches the size and
    // weight of the role beside it.
    fixed.setPointSizeF(styled.pointSizeF());
    fixed.setBold(styled.bold());
    return fixed;
}

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}
QColor primaryLabel(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}
QColor secondaryLabel(const QPalette& palette) {
    return palette.color(secondaryLabelRole);
}
QColor textBackground(const QPalette& palette) {
    return palette.color(QPalette::Base);
}

QColor withOpacity(QColor color, qreal opacity) {
    // The existing alpha is multiplied, not replaced: alpha 0.8 at opacity 0.5 gives 0.4.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

}  // namespace quillmark::ui::style
