/*
 * Places a headline title and a "Saved!" badge by hand, without a layout. Both are centred
 * vertically, and the badge's right edge sits badgeOffset to the right of the title's right edge.
 * setBadgeShown animates a ScaleFadeEffect factor between 0 and 1 over 200 ms. The badge is shown
 * before a fade-in starts and hidden only when a fade-out has finished.
 */
#include "Quillmark/shell/title_view.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>

#include "Quillmark/shell/scale_fade_effect.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::shell {

namespace {

// The badge's trailing edge sits this far right of the title's trailing edge.
constexpr int badgeOffset = 85;

}  // namespace

TitleView::TitleView(QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), badge_(new QWidget(this)) {
    setObjectName("titleView");
    title_->setFont(ui::style::font(ui::style::TextStyle::headline));
    title_->setTextFormat(Qt::PlainText);

    badge_->setObjectName("savedBadge");
    badge_->setAttribute(Qt::WA_StyledBackground);
    // The badge background is the success colour at 15% opacity, and its label text is the full
    // success colour.
    badge_->setStyleSheet(
        QStringLiteral("#savedBadge { background: %1; border-radius: 12px; }"
                       " QLabel { color: %2; background: transparent; }")
            .arg(ui::style::withOpacity(ui::style::success, 0.15).name(QColor::HexArgb),
                 ui::style::success.name()));
    auto* row = new QHBoxLayout(badge_);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    QFont caption = ui::style::font(ui::style::TextStyle::callout);
    caption.setWeight(QFont::Medium);
    // The check symbol is as tall as one line of the caption font, so it matches the text beside
    // it.
    const int symbolSize = QFontMetrics(caption).height();
    auto* symbol = new QLabel(badge_);
    symbol->setPixmap(ui::symbolPixmap(ui::Symbol::checkmarkCircleFill, symbolSize,
                                       ui::style::success, devicePixelRatioF()));
    auto* text = new QLabel(tr("Saved!"), badge_);
    text->setFont(caption);
    row->addWidget(symbol);
    row->addWidget(text);
    badge_->adjustSize();

    badgeEffect_ = new ScaleFadeEffect(badge_);
    // The badge starts fully faded and hidden, so the first show fades it in from nothing.
    badgeEffect_->setFactor(0.0);
    badge_->setGraphicsEffect(badgeEffect_);
    badgeFade_ = new QPropertyAnimation(badgeEffect_, "factor", this);
    badgeFade_->setDuration(200);
    // The badge is hidden only if it is still meant to be hidden when the animation ends, so a
    // completed fade-in leaves it visible.
    connect(badgeFade_, &QPropertyAnimation::finished, this, [this] {
        if (!badgeShown_) {
            badge_->hide();
        }
    });
    badge_->hide();
}

void TitleView::setTitle(const QString& title) {
    // Setting the same title again changes nothing and skips the relayout.
    if (title_->text() == title) {
        return;
    }
    title_->setText(title);
    title_->adjustSize();
    updateGeometry();
    placeBadge();
}

void TitleView::setBadgeShown(bool shown) {
    if (shown == badgeShown_) {
        return;
    }
    badgeShown_ = shown;
    // The fade restarts from the current factor, so a reversal midway goes from, say, 0.4 back to
    // 1 without a jump.
    badgeFade_->stop();
    badgeFade_->setStartValue(badgeEffect_->factor());
    badgeFade_->setEndValue(shown ? 1.0 : 0.0);
    // The badge is placed and raised before the fade-in begins. Hiding is left to the finished
    // handler.
    if (shown) {
        placeBadge();
        badge_->show();
        badge_->raise();
    }
    badgeFade_->start();
}

QSize TitleView::sizeHint() const {
    const QSize title = title_->sizeHint();
    const QSize badge = badge_->sizeHint();
    // The width leaves room for the offset plus 4 pixels: a 200-wide title gives 289.
    return {title.width() + badgeOffset + 4, std::max(title.height(), badge.height())};
}

void TitleView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBadge();
}

void TitleView::placeBadge() {
    const QSize title = title_->sizeHint();
    // The title sits at x = 0. With a 200-wide title and a 70-wide badge, the badge's x is 200 +
    // 85 - 70 = 215.
    title_->setGeometry(0, (height() - title.height()) / 2, title.width(), title.height());
    const QSize badge = badge_->sizeHint();
    badge_->setGeometry(title.width() + badgeOffset - badge.width(),
                        (height() - badge.height()) / 2, badge.width(), badge.height());
}

}  // namespace quillmark::shell
