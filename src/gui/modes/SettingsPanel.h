#pragma once

#include "modes/ModeSession.h"
#include "modes/ModeSettings.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace tesmi {

// Panel3 "Настройки": the eleven display settings of the current mode, their
// global marks and the finish counters. The marks and the counter box are made
// when first shown: most modes never show them.
class SettingsPanel : public QFrame {
    Q_OBJECT
public:
    explicit SettingsPanel(QWidget *parent = nullptr);

    // `limitMaximum` is the most mistakes the mode allows; Безошибочный's limit
    // is always on (`limitForced`) and at most 1.
    void showSettings(const ModeSettings &settings, const GlobalMarks &marks, int limitMaximum, bool limitForced);
    // The panel's values as they would be stored.
    ModeSettings settings() const;
    void showCounters(const RaceCounters &counters);
    // During a race the font and the highlighting stay as they are.
    void setRaceLocked(bool locked);

    static constexpr int kWidth = 240;
    // Heights: limit off; limit on; limit on with the finish counter box.
    static constexpr int kShortHeight = 285;
    static constexpr int kLimitHeight = 311;
    static constexpr int kCounterHeight = 356;

signals:
    // Any setting changed by the user.
    void settingsEdited();
    void fontChanged(const QString &family);
    void textSizeChanged(int size);
    void fieldSizeChanged(int size);
    void fieldPositionChanged(bool onTop);
    void displayChanged(); // speedometer, mistake counter, stopwatch, highlighting
    void heightChanged();
    void globalMarkToggled(int mark, bool on);
    void countersReset(bool session);

private:
    void buildRows();
    void makeMarks();
    void makeCounterBox();
    void fillCounters();
    void updateLimitRows();

    QComboBox *font_;
    QSpinBox *textSize_;
    QSpinBox *fieldSize_;
    QComboBox *lighting_;
    QCheckBox *speedometer_;
    QCheckBox *errorCounter_;
    QCheckBox *stopwatch_;
    QCheckBox *fieldOnTop_;
    QCheckBox *limit_;
    QSpinBox *limitCount_;
    QCheckBox *finishCounter_;
    QToolButton *globalButton_;
    QCheckBox *marks_[kMarkCount] = {};
    GlobalMarks shownMarks_{}; // what the marks show, kept while they are not made
    QFrame *counterBox_ = nullptr;
    QLabel *sessionFinished_ = nullptr;
    QLabel *sessionStarted_ = nullptr;
    QLabel *totalFinished_ = nullptr;
    QLabel *totalStarted_ = nullptr;
    QLabel *sessionCaption_ = nullptr;
    QLabel *totalCaption_ = nullptr;
    RaceCounters counters_; // what the counter box shows, kept while it is not made
};

} // namespace tesmi
