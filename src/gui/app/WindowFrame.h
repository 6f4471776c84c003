#pragma once

#include "app/FrameLayout.h"

#include <QObject>

class QLabel;
class QScrollBar;
class QToolButton;
class QWheelEvent;
class QWidget;

namespace tesmi {

class BottomBar;
class GarageView;
class ResultPanel;
class SettingsPanel;
class TopBar;
class TypingArea;

// The main window's areas, each a child of the window.
struct FrameAreas {
    TopBar *topBar;
    BottomBar *bottomBar;
    TypingArea *typingArea;
    QWidget *raceButtons; // the strip of SpeedButton6 and SpeedButton7
    ResultPanel *resultPanel;
    SettingsPanel *settingsPanel;
};

// Places the main window's areas and, when they are taller than the window,
// scrolls the ones between the bars with the window's own scroll bar. Owns the
// exercise note `Hrust` under the settings panel, the collapse strip `arrows`
// and the scroll bar.
class WindowFrame : public QObject {
    Q_OBJECT
public:
    WindowFrame(QWidget &window, const FrameAreas &areas);

    QToolButton *arrows() const { return arrows_; }
    // The garage's panel, made when first opened, takes the typing area's place.
    void setGarage(GarageView *garage);
    QScrollBar *scrollBar() const { return scrollBar_; }

    void layOut();
    // The exercise note; an empty one hides.
    void setExerciseNote(const QString &note);
    // The settings panel, its note and the top bar's side labels hide while collapsed.
    void setCollapsed(bool collapsed);
    bool collapsed() const { return collapsed_; }
    // A wheel turn: 4 pixels of the window per notch, 40 of the garage.
    void scrollByWheel(const QWheelEvent &event);
    // Scrolls just far enough for the whole result panel to be in sight.
    void revealResult();
    void scrollToTop();

private:
    FrameMetrics measure() const;
    FrameGeometry place(FrameMetrics metrics) const;
    void placeScrolledAreas();

    QWidget &window_;
    FrameAreas areas_;
    GarageView *garage_ = nullptr;
    QLabel *hrust_;
    QToolButton *arrows_;
    QScrollBar *scrollBar_;
    FrameGeometry geometry_;
    bool collapsed_ = false;
};

} // namespace tesmi
