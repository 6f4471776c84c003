#pragma once

#include <QWidget>

class QLineEdit;

namespace tesmi {

// A number box (`Edit2`) with its spinner (`UpDown1`): the arrows and the Up and
// Down keys step the number within its range; what is typed stays as typed, for
// the window to check when it is stored.
class NumberBox : public QWidget {
    Q_OBJECT
public:
    NumberBox(int minimum, int maximum, int step, QWidget *parent = nullptr);

    QLineEdit *edit() const { return edit_; }
    QString text() const;
    void setNumber(const QString &number);
    // Keys other than the digits and Backspace are ignored.
    void setDigitsOnly();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stepBy(int steps);

    QLineEdit *edit_;
    const int minimum_;
    const int maximum_;
    const int step_;
};

} // namespace tesmi
