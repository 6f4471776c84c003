#pragma once

#include <QRect>
#include <QSize>

namespace tesmi {

// Sizes the main window measures before placing its areas.
struct FrameMetrics {
    QSize client;
    bool collapsed = false; // settings panel hidden
    int topBarHeight = 0;
    int bottomBarHeight = 0;
    QSize typingArea;      // natural size; the width shrinks when the window is too narrow
    QSize errorWorkButton; // below the typing area; its row is kept while the button is hidden
    QSize resultPanel;     // empty while hidden
    QSize settingsPanel;
    int hrustHeight = 0;
    int arrowsWidth = 0;
    // The window's own vertical scroll bar at the right edge between the bars;
    // 0 while the areas fit.
    int scrollBarWidth = 0;
    // Top bar items, measured from their captions.
    QSize about;
    QSize mail;
    QSize garage;
    QSize username;
    QSize rankName;
    QSize levelStrip;
    int mileageCaptionRight = 0;
    int toolbarRight = 0; // the top bar's buttons after the mode name end here
};

// Where each area goes; top bar items are relative to the top bar.
struct FrameGeometry {
    QRect topBar;
    QRect bottomBar;
    QRect typingArea;
    QRect errorWorkButton;
    QRect resultPanel;
    QRect settingsPanel;
    QRect hrust;
    QRect arrows;
    QRect garageBox;
    QRect scrollBar;
    // How far the areas between the bars reach below the bottom bar's top: the
    // scroll bar's range, 0 when everything fits.
    int overflow = 0;
    QRect about;
    QRect mail;
    QRect garage;
    QRect username;
    QRect rankName;
    QRect levelStrip;
};

// Gaps of the frame, in pixels.
inline constexpr int kAreaTopGap = 15;    // top bar to typing area and settings panel
inline constexpr int kAreaBottomGap = 10; // lowest area to the bottom bar
inline constexpr int kTopRowY = 8;        // first row of the top bar's right-hand labels
inline constexpr int kSecondRowY = 36;    // second row: rank name and login

FrameGeometry LayOutFrame(const FrameMetrics &m);

} // namespace tesmi
