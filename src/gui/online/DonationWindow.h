#pragma once

#include <QDialog>

class QLineEdit;

namespace tesmi {

class CarsPack;

// TDonate: a small borderless window that sends the user to the donation page
// and, after paying, lets the user report the payment. It reports the clicks;
// the mail controller acts on them.
class DonationWindow : public QDialog {
    Q_OBJECT
public:
    DonationWindow(const CarsPack &cars, QWidget *parent = nullptr);

    // The last digits of the phone or purse the user typed.
    QString digits() const;
    // Empties the digits field and places the window at the lower right corner
    // of `frame`, a window's outer geometry.
    void prepare(const QRect &frame);

    static constexpr QSize kSize{330, 277};

signals:
    void pageClicked();
    void doneClicked();
    void declineClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *digits_;
};

} // namespace tesmi
