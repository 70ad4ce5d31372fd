// The toolbar's title: "Quillmark - " and the project's name part, with the saved badge laid over
// its trailing end while the controller shows it; the badge grows in and shrinks out, fading.
#pragma once

#include <QWidget>

class QLabel;
class QPropertyAnimation;

namespace quillmark::shell {

class ScaleFadeEffect;

class TitleView : public QWidget {
    Q_OBJECT

  public:
    explicit TitleView(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Shows or hides the badge with a fade.
    void setBadgeShown(bool shown);

    QLabel* titleLabel() const { return title_; }
    QWidget* savedBadge() const { return badge_; }
    bool isBadgeShown() const { return badgeShown_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeBadge();

    QLabel* title_;
    QWidget* badge_;
    ScaleFadeEffect* badgeEffect_;
    QPropertyAnimation* badgeFade_;
    bool badgeShown_ = false;
};

}  // namespace quillmark::shell
