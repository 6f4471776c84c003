#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace tesmi {

// The strip under the typing area: "Работа над ошибками" (SpeedButton6) and the
// buttons other parts add after it; a hidden button leaves no gap, and the strip
// sizes itself to the buttons shown.
class RaceButtons : public QWidget {
    Q_OBJECT
public:
    explicit RaceButtons(QWidget *parent);

    QPushButton *errorWork() const { return errorWork_; }
    void add(QPushButton *button);

private:
    QHBoxLayout *layout_;
    QPushButton *errorWork_;
};

} // namespace tesmi
