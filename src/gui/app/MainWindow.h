#pragma once

#include "app/FrameLayout.h"
#include "modes/ModeSession.h"
#include "race/RaceResults.h"
#include "stats/ErrorList.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace tesmi {

struct AppContext;
class AddDictionaryController;
class BottomBar;
class GarageController;
class KeyboardController;
class MailController;
class ModeEditController;
class RaceButtons;
class ModePicker;
class RaceController;
class RepositoryController;
class ResultPanel;
class SettingsPanel;
class SplashWindow;
class TopBar;
class TopController;
class TypingArea;
class WindowFrame;

// Form1: the frame of the program — top bar, typing area, settings panel with its
// note, bottom bar — and the start and end of a run.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(AppContext &context, bool firstRun, SplashWindow &splash);

    // Restores the user's settings and window, with progress on the splash window.
    void restoreState();
    bool settingsCollapsed() const;
    const ModeSession &modes() const { return modes_; }

public slots:
    void switchMode(const QString &mode);
    void toggleSettingsPanel();
    void showAbout();
    // The one-shot step half a second after start-up.
    void firstRunStep();
    void openGarage();
    // After a dictionary was installed: Обычный and its text are shown again.
    void returnToDefaultMode();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyLayout();
    void saveAtExit();
    void openModeList();
    void showSwitchOutcome(const SwitchOutcome &outcome);
    void refreshSummary();
    void showSummary(const SummaryView &summary);
    void connectRace();
    void connectToolbar();
    void finishRace(const RaceOutcome &outcome);
    void cancelResult();
    void startErrorWork();
    void applyTextFont();
    void returnFocusToRace();
    void connectSettingsPanel();
    void connectGarage();
    void connectEditing();

    AppContext &context_;
    ModeSession modes_;
    ErrorList errorList_;
    const bool firstRun_;
    SplashWindow &splash_;
    TopBar *topBar_;
    TypingArea *typingArea_;
    RaceController *race_;
    ModeEditController *editing_;
    RaceResults results_;
    ResultPanel *resultPanel_;
    RaceButtons *raceButtons_;
    SettingsPanel *settingsPanel_;
    BottomBar *bottomBar_;
    ModePicker *picker_ = nullptr; // made when the mode list is first opened
    WindowFrame *frame_;
    GarageController *garage_;
    TopController *top_;
    AddDictionaryController *dictionaries_;
    MailController *mail_;
    KeyboardController *keyboard_ = nullptr;
    RepositoryController *repository_ = nullptr;
    QTimer firstRunTimer_;
    bool shownOnce_ = false;
};

} // namespace tesmi
