#pragma once

#include <QObject>

class QWidget;

namespace tesmi {

struct AppContext;
class KeyboardController;
class ModeSession;
class RaceEngine;
class StatisticsWindow;
class TopBar;

// The statistics' part in the main window: the toolbar button "Статистика" and
// F6, which open Form9 on the current mode; not during a race.
class StatisticsController : public QObject {
    Q_OBJECT
public:
    StatisticsController(AppContext &context, ModeSession &modes, const RaceEngine &race, KeyboardController &keyboard,
                         TopBar &bar, QWidget &window);

    void open();
    // Made when first asked for.
    StatisticsWindow &window();

signals:
    // Results were deleted: the regular rank is reloaded, the summary must follow.
    void resultsChanged();

private:
    AppContext &context_;
    ModeSession &modes_;
    const RaceEngine &race_;
    KeyboardController &keyboard_;
    QWidget &owner_;
    StatisticsWindow *window_ = nullptr;
};

} // namespace tesmi
