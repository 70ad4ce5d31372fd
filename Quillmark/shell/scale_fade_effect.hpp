// Draws a widget scaled about its centre and faded by one factor, 0 (gone) to 1 (as it is): the
// way the saved badge enters and leaves.
#pragma once

#include <QGraphicsEffect>

namespace quillmark::shell {

class ScaleFadeEffect : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(qreal factor READ factor WRITE setFactor)

  public:
    // The smallest scale drawn: a factor of 0 still draws nothing but keeps the transform sound.
    static constexpr qreal minimumScale = 0.00001;

    explicit ScaleFadeEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    qreal factor() const { return factor_; }
    void setFactor(qreal factor);

  protected:
    void draw(QPainter* painter) override;

  private:
    qreal factor_ = 1.0;
};

}  // namespace quillmark::shell
