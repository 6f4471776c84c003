#pragma once

#include "stats/KeyboardLayout.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QWidget>

namespace tesmi {

// The keyboard of one layout, every key coloured by its accuracy or its speed
// on a scale from red to green, the scale drawn under it; keys never typed
// stay neutral. Hovering a key shows its figures.
class KeyboardPicture : public QWidget {
    Q_OBJECT
public:
    enum class Colouring { Accuracy, Speed };

    explicit KeyboardPicture(QWidget *parent = nullptr);

    void showFigures(const KeyboardLayout &layout, const QHash<QChar, CharTally> &chars, Colouring colouring);
    // What hovering shows at a point; empty over no typed key.
    QString figuresAt(const QPointF &point) const;
    // The colour a key is painted with.
    QColor colourOf(const KeyCap &key) const;
    // The scale's two ends as the legend writes them.
    QString scaleLow() const;
    QString scaleHigh() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct PlacedKey {
        QRectF rect;
        KeyCap key;
    };
    QList<PlacedKey> placeKeys() const;
    double keySize() const;
    // 0 for the worst end of the scale, 1 for the best.
    double scaleOf(const CharTally &tally) const;
    void drawLegend(QPainter &painter, const QRectF &area) const;

    KeyboardLayout layout_;
    QHash<QChar, CharTally> chars_;
    Colouring colouring_ = Colouring::Accuracy;
    int slowest_ = 0; // зн/мин of the slowest and fastest typed key
    int fastest_ = 0;
};

} // namespace tesmi
