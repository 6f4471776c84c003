#pragma once

#include "stats/KeyStatistics.h"

#include <QObject>

class QWidget;

namespace tesmi {

struct AppContext;
class KeyboardWindow;
class ModeSession;
class RaceController;
struct RaceOutcome;

// The keystroke figures: every finished race's keys stored in keys.db, the
// window "Клавиатура" (F8) and the practice race made from the weak places.
class KeyboardController : public QObject {
    Q_OBJECT
public:
    // Made after the main window has connected its own end of a race, so that
    // the keys are stored after the race's result (slots run in connection order).
    KeyboardController(AppContext &context, ModeSession &modes, RaceController &race, QWidget &window);

    // Fills the window: the current text's layout, the chosen period's figures.
    void prepare();
    // prepare(), then the window shown modally; not during a race.
    void open();
    KeyboardWindow &window();
    KeyStatistics &statistics() { return keys_; }

private:
    void storeRace(const RaceOutcome &outcome);
    void showFigures();
    void startPractice();
    int practiceLength() const;

    AppContext &context_;
    ModeSession &modes_;
    RaceController &race_;
    QWidget &mainWindow_;
    KeyStatistics keys_;
    KeyboardWindow *window_ = nullptr;
};

} // namespace tesmi
