#pragma once

#include <QWidget>

class QCheckBox;

namespace tesmi {

class ClickableLabel;

// Panel7: the key hints (a click starts the next text), the chat switch and the
// donation link.
class BottomBar : public QWidget {
    Q_OBJECT
public:
    explicit BottomBar(QWidget *parent = nullptr);

    ClickableLabel *keyHints() const { return keyHints_; }
    ClickableLabel *donateLink() const { return donate_; }
    QCheckBox *chatOpen() const { return chatOpen_; }
    void setDonationVisible(bool visible);

    static constexpr int kHeight = 26;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    ClickableLabel *keyHints_;
    ClickableLabel *donate_;
    QCheckBox *chatOpen_;
};

} // namespace tesmi
