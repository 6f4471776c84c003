#pragma once

#include <QDialog>

#include <optional>

class QButtonGroup;

namespace tesmi {

// Form10, "Продолжительность заезда": the length of a marathon race.
class MarathonLengthWindow : public QDialog {
    Q_OBJECT
public:
    explicit MarathonLengthWindow(QWidget *parent = nullptr);

    // Checks the button of these minutes; none leaves the check as it is.
    void check(std::optional<int> minutes);
    int minutes() const;

private:
    QButtonGroup *choices_;
};

} // namespace tesmi
