/*
 * Implements a search field that filters a fixed list of glyph names into a floating drop-down and
 * writes the pick through a binding. Typing runs searchTextChanged, which picks an exactly typed
 * name and calls refresh; refresh updates the chip and the frame outline, then refreshDropDown,
 * which rebuilds GlyphRow widgets only when the shown names or the marked selection change. The
 * drop-down is a child of the window rather than of the picker so it can overlap sibling controls,
 * so placeDropDown maps the field frame into window coordinates on every move and resize. An event
 * filter on the line edit reacts to focus changes and Return.
 */
#include "Quillmark/kerning/searchable_glyph_picker.hpp"

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "Quillmark/kerning/kerning_text.hpp"
#include "Quillmark/platform/unicode.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::kerning {

namespace {

// One name of the drop-down: clicking anywhere on it picks the name; it never takes focus, so
// the field keeps it until the pick.
class GlyphRow : public QWidget {
  public:
    // The object name is the glyph name, so a row can be found by its glyph; a selected row also
    // gets a checkmark as tall as the caption font's line, tinted with the accent colour.
    GlyphRow(const std::string& name, bool selected, std::function<void()> onClick)
        : selected_(selected), onClick_(std::move(onClick)) {
        setObjectName(QString::fromStdString(name));
        // Clicking a row leaves the line edit focused, so refreshDropDown's focus test does not
        // hide the list between the press and the release.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        const QPalette colors = palette();
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        auto* text = new QLabel(QString::fromStdString(name));
        text->setFont(ui::style::monospacedFont(ui::style::TextStyle::body));
        row->addWidget(text);
        row->addStretch(1);
        if (selected) {
            auto* mark = new QLabel;
            mark->setObjectName("checkmark");
            const int size = QFontMetrics(ui::style::font(ui::style::TextStyle::caption)).height();
            mark->setPixmap(ui::symbolPixmap(ui::Symbol::checkmark, size, ui::style::accent(colors),
                                             devicePixelRatioF()));
            row->addWidget(mark);
        }
    }

  protected:
    // Only a selected row paints a background, a 10% accent tint; other rows stay transparent over
    // the drop-down's rounded fill.
    void paintEvent(QPaintEvent*) override {
        if (selected_) {
            QPainter painter(this);
            painter.fillRect(rect(), ui::style::withOpacity(ui::style::accent(palette()), 0.1));
        }
    }
    // Accepting the press makes this row the receiver of the matching release instead of letting
    // the press pass to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The pick happens on release and only with the left button still inside the row, so
        // dragging off the row cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            onClick_();
        }
    }

  private:
    bool selected_;
    std::function<void()> onClick_;
};

// A stroke is centred on the path, so the rectangle is inset by half the pen width to keep the
// outline inside the widget; a 2-pixel pen insets by 1 on every side, no pen by 0.
void paintRounded(QWidget* widget, const QColor& fill, qreal radius, const QPen& stroke) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = stroke.style() == Qt::NoPen ? 0 : stroke.widthF() / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset), radius,
                         radius);
    painter.fillPath(shape, fill);
    if (stroke.style() != Qt::NoPen) {
        painter.strokePath(shape, stroke);
    }
}

}  // namespace

// The field's rounded box, outlined in the accent colour while the field has focus.
class SearchableGlyphPicker::FieldFrame : public QWidget {
  public:
    // Written by refresh from the line edit's focus and read by paintEvent, so each change must be
    // followed by update().
    bool focused = false;

  protected:
    void paintEvent(QPaintEvent*) override {
        // Focused: a 2-pixel accent outline; otherwise a 1-pixel gray outline at 30% opacity.
        const QPen stroke = focused ? QPen(ui::style::accent(palette()), 2)
                                    : QPen(ui::style::withOpacity(Qt::gray, 0.3), 1);
        paintRounded(this, ui::style::textBackground(palette()), 6, stroke);
    }
};

// The list of matching names laid over the controls below the field.
class SearchableGlyphPicker::DropDown : public QWidget {
  public:
    // The shadow makes the list look raised over the window; the column without margins or spacing
    // lets rows and dividers reach the rounded box's edges.
    DropDown() {
        setObjectName("glyphPickerDropDown");
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 77));
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 4);
        setGraphicsEffect(shadow);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    // The names of the last build, compared in refreshDropDown to skip rebuilding rows, and
    // returned by dropDownNames.
    std::vector<std::string> names;

  protected:
    void paintEvent(QPaintEvent*) override {
        paintRounded(this, ui::style::textBackground(palette()), 6, Qt::NoPen);
    }
};

// The line edit has no frame and a transparent base so the rounded FieldFrame behind it shows
// through; the chip sits to its right in the same row.
SearchableGlyphPicker::SearchableGlyphPicker(const QString& label,
                                             ui::Binding<std::string> selection,
                                             std::vector<std::string> glyphs, QWidget* parent)
    : QWidget(parent), selection_(std::move(selection)), glyphs_(std::move(glyphs)) {
    setObjectName("searchableGlyphPicker");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* caption = new QLabel(label);
    caption->setFont(ui::style::font(ui::style::TextStyle::headline));
    QPalette captionColors = caption->palette();
    captionColors.setColor(QPalette::WindowText, ui::style::secondaryLabel(captionColors));
    caption->setPalette(captionColors);
    column->addWidget(caption);

    field_ = new QLineEdit;
    frame_ = new FieldFrame;
    auto* row = new QHBoxLayout(frame_);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    field_->setFrame(false);
    field_->setPlaceholderText(tr("Type to search..."));
    field_->setAccessibleName(label);
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette fieldColors = field_->palette();
    fieldColors.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(fieldColors);
    row->addWidget(field_, 1);
    chip_ = new QLabel;
    chip_->setObjectName("glyphPickerChip");
    chip_->setFont(ui::style::monospacedFont(ui::style::TextStyle::body));
    chip_->setContentsMargins(8, 4, 8, 4);
    // The chip's colours are fixed from the accent at construction, so a later palette change does
    // not restyle it.
    const QColor accent = ui::style::accent(palette());
    chip_->setStyleSheet(
        QString("QLabel { color: %1; background: %2; border-radius: 4px; }")
            .arg(accent.name(), ui::style::withOpacity(accent, 0.15).name(QColor::HexArgb)));
    row->addWidget(chip_);
    column->addWidget(frame_);

    // The first refresh fills the chip from the binding; the drop-down stays hidden because the
    // field has no focus yet.
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });
    refresh();
}

SearchableGlyphPicker::~SearchableGlyphPicker() {
    // The drop-down belongs to the window and its rows' callbacks capture this picker, so it is
    // deleted here; if the window already destroyed it, the QPointer is null and delete does
    // nothing.
    delete dropDown_;
}

std::string SearchableGlyphPicker::searchText() const {
    return field_->text().toStdString();
}

std::vector<std::string> SearchableGlyphPicker::filteredGlyphs() const {
    const std::string text = searchText();
    // An empty search shows every name in list order.
    if (text.empty()) {
        return glyphs_;
    }
    std::vector<std::string> matches;
    std::copy_if(
        glyphs_.begin(), glyphs_.end(), std::back_inserter(matches),
        [&](const std::string& name) { return localizedCaseInsensitiveContains(name, text); });
    return matches;
}

void SearchableGlyphPicker::searchTextChanged() {
    // A name typed exactly is picked at once; the text stays as typed.
    const std::string text = searchText();
    // Canonical equality lets a precomposed and a decomposed spelling of the same name match; the
    // first such name in list order wins.
    const auto exact = std::find_if(glyphs_.begin(), glyphs_.end(), [&](const std::string& name) {
        return name == text || platform::unicode::canonicallyEqual(name, text);
    });
    if (exact != glyphs_.end()) {
        // Only the binding changes: unlike selectGlyph, focus is kept and glyphPicked is not
        // emitted.
        selection_.set(*exact);
    }
    refresh();
}

// Setting the text, when it differs, re-enters searchTextChanged, which finds the exact name and
// refreshes; clearing the focus also sends FocusOut through the event filter, and the final
// refresh hides the drop-down.
void SearchableGlyphPicker::selectGlyph(std::string name) {
    selection_.set(name);
    field_->setText(QString::fromStdString(name));
    // Read before the focus is cleared: glyphPicked is emitted only when the pick came while the
    // field was focused, so a call on an unfocused picker stays silent.
    const bool hadFocus = field_->hasFocus();
    field_->clearFocus();
    refresh();
    if (hadFocus) {
        emit glyphPicked();
    }
}

void SearchableGlyphPicker::selectFirstMatch() {
    // With search "a" over the list B, bar, A, the matches are bar and A and bar is picked; with
    // no match nothing changes.
    const std::vector<std::string> matches = filteredGlyphs();
    if (!matches.empty()) {
        selectGlyph(matches.front());
    }
}

QWidget* SearchableGlyphPicker::dropDown() const {
    // A drop-down never created and one hidden both give null, so callers test visibility by this
    // alone.
    return dropDown_ && dropDown_->isVisible() ? dropDown_ : nullptr;
}

std::vector<std::string> SearchableGlyphPicker::dropDownNames() const {
    return dropDown() ? dropDown_->names : std::vector<std::string>{};
}

void SearchableGlyphPicker::refresh() {
    const std::string selected = selection_.get();
    chip_->setText(QString::fromStdString(selected));
    // An empty selection hides the chip.
    chip_->setVisible(!selected.empty());
    frame_->focused = field_->hasFocus();
    frame_->update();
    refreshDropDown();
}

void SearchableGlyphPicker::refreshDropDown() {
    std::vector<std::string> shown = filteredGlyphs();
    // Hidden rather than deleted when the field lacks focus, nothing matches or the picker has no
    // window, so it is reused on the next show.
    if (!field_->hasFocus() || shown.empty() || !window()) {
        if (dropDown_) {
            dropDown_->hide();
        }
        return;
    }
    // Caps the list at maximumDropDownRows: 25 matches show the first 10.
    shown.resize(std::min<std::size_t>(shown.size(), maximumDropDownRows));
    if (!dropDown_) {
        dropDown_ = new DropDown;
    }
    // Follows the picker into another window; setParent hides the widget, which the show() below
    // undoes.
    if (dropDown_->parentWidget() != window()) {
        dropDown_->setParent(window());
    }
    const std::string selected = selection_.get();
    // The marked name is kept as a dynamic property so a change of selection alone also forces a
    // rebuild.
    if (dropDown_->names != shown ||
        dropDown_->property("marked").toString() != QString::fromStdString(selected)) {
        QLayout* column = dropDown_->layout();
        // Later: the click on a row may be what changed the selection.
        while (QLayoutItem* item = column->takeAt(0)) {
            // Hiding takes the old row off screen at once while its deletion waits for the event
            // loop; only the layout item is deleted now.
            item->widget()->hide();
            item->widget()->deleteLater();
            delete item;
        }
        for (const std::string& name : shown) {
            // The callback captures the name by value, so it does not depend on shown.
            auto* row = new GlyphRow(name, name == selected, [this, name] { selectGlyph(name); });
            column->addWidget(row);
            // Widgets added to an already visible parent stay hidden until shown.
            row->show();
            // No divider after a row of the last name shown.
            if (name != shown.back()) {
                auto* line = new QFrame;
                line->setFrameShape(QFrame::HLine);
                line->setFrameShadow(QFrame::Sunken);
                column->addWidget(line);
                line->show();
            }
        }
        dropDown_->names = shown;
        dropDown_->setProperty("marked", QString::fromStdString(selected));
    }
    // Shown, placed, then raised above the window's other children so it lies over the controls
    // below the field.
    dropDown_->show();
    placeDropDown();
    dropDown_->raise();
}

void SearchableGlyphPicker::placeDropDown() {
    if (!dropDown_ || !window()) {
        return;
    }
    // Places the list 4 pixels below the frame's bottom edge, as wide as the frame and as tall as
    // its column wants; a 60-pixel frame at window y 100 puts the list at y 164.
    const QPoint topLeft = frame_->mapTo(window(), QPoint(0, frame_->height() + 4));
    dropDown_->setGeometry(
        QRect(topLeft, QSize(frame_->width(), dropDown_->layout()->sizeHint().height())));
}

// Focus in and out both run refresh, which redraws the outline and shows or hides the drop-down.
bool SearchableGlyphPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                refresh();
                break;
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                // Return in the field picks the first match; the sheet's default button is for
                // Return elsewhere.
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    selectFirstMatch();
                    // The key is consumed even when nothing matches, so Return in the field never
                    // reaches the line edit or its parents.
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Each show refills the field with the current selection; when the text differs this runs
// searchTextChanged as typing would.
void SearchableGlyphPicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const std::string selected = selection_.get();
    if (!selected.empty()) {
        field_->setText(QString::fromStdString(selected));
    }
}

void SearchableGlyphPicker::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The drop-down is a window child and does not follow the picker on its own.
    placeDropDown();
}

void SearchableGlyphPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the drop-down's width equal to the frame's after a resize.
    placeDropDown();
}

}  // namespace quillmark::kerning
