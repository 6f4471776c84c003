#pragma once

#include <QObject>

class QToolButton;
class QWidget;

namespace tesmi {

struct AppContext;
class ModeSession;
class RaceEngine;
class TopBar;
class TopCommand;
class TopTable;
class TopWindow;

// The online top's part in the main window: the toolbar button SpeedButton9
// and F7, which post one's own summary and show the mode's top.
class TopController : public QObject {
    Q_OBJECT
public:
    TopController(AppContext &context, const ModeSession &modes, const RaceEngine &race, TopBar &topBar,
                  QWidget *window);

    // The button shows in the modes that ship with a top of their own.
    void setButtonVisible(bool visible);
    void SpeedButton9Click();

private:
    void showTop(const TopTable &table, const QString &banner);
    TopWindow &top();

    AppContext &context_;
    const ModeSession &modes_;
    const RaceEngine &race_;
    QWidget *window_;
    QToolButton *button_;
    TopCommand *command_;
    TopWindow *top_ = nullptr;
};

} // namespace tesmi
