#pragma once

#include "stats/KeyStatistics.h"
#include "stats/KeyboardPicture.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QListWidget;
class QPushButton;

namespace tesmi {

class RaceChart;

// "Клавиатура": the keyboard coloured by the user's own keystrokes, the weakest
// keys, the most frequent confusions, the slowest letter pairs and the days'
// accuracy and speed, for a period and a mode.
class KeyboardWindow : public QDialog {
    Q_OBJECT
public:
    explicit KeyboardWindow(QWidget *parent);

    // The choices of mode: every mode with keystrokes on file.
    void setModes(const QStringList &modes);
    // The layout the picture starts with; the user may switch it.
    void chooseLayout(const KeyboardLayout &layout);
    KeyPeriod period(const QDate &today) const;
    void showFigures(const KeyFigures &figures);

signals:
    // The period or the mode changed: the figures must be read again.
    void periodChanged();
    void practiceRequested();

private:
    QWidget *buildChoices();
    QWidget *buildLists();
    QWidget *buildCharts();
    void showKeyboard();
    void showCharts();

    QComboBox *periods_;
    QComboBox *modes_;
    QComboBox *layouts_;
    QButtonGroup *colouring_;
    KeyboardPicture *picture_;
    QListWidget *weakKeys_;
    QListWidget *confusions_;
    QListWidget *slowPairs_;
    RaceChart *speeds_;
    RaceChart *accuracy_;
    QPushButton *practice_;
    KeyFigures figures_;
};

} // namespace tesmi
