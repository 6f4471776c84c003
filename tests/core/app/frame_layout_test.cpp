/*
 * Checks the rectangles that LayOutFrame returns for a fixed set of frame metrics in which only
 * the client width and the collapsed flag change. The parameterised cases fix the absolute left
 * edges of the typing area and the settings panel at chosen widths. The other tests check how each
 * area sits against its neighbours, the edges and the bottom bar, and how far the content spills
 * below the bottom bar. QRect's right() and bottom() are inclusive, so "right() + 1" throughout is
 * the first pixel past a rectangle.
 */
#include "app/FrameLayout.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tesmi;

namespace {

// Builds the shared input: the client is always 700 high and every part has a fixed size, so only
// width and collapsed vary between calls. Tests that need more change fields on the returned copy.
FrameMetrics metrics(int clientWidth, bool collapsed)
{
    FrameMetrics m;
    m.client = QSize(clientWidth, 700);
    m.collapsed = collapsed;
    m.topBarHeight = 64;
    m.bottomBarHeight = 24;
    m.typingArea = QSize(825, 300);
    m.settingsPanel = QSize(240, 420);
    m.hrustHeight = 100;
    m.arrowsWidth = 12;
    m.about = QSize(80, 20);
    m.mail = QSize(40, 20);
    m.garage = QSize(50, 20);
    m.username = QSize(70, 20);
    m.rankName = QSize(90, 20);
    m.levelStrip = QSize(100, 48);
    m.mileageCaptionRight = 600;
    return m;
}

// One expected layout: typingLeft and settingsLeft are absolute x positions in a client of the
// given width, in the given shown or collapsed state.
struct AreaCase {
    int width;
    bool collapsed;
    int typingLeft;
    int settingsLeft;
};

// Lets gtest print a failing case as its width and state, for example "1474 shown", instead of raw
// bytes.
std::ostream &operator<<(std::ostream &out, const AreaCase &c)
{
    return out << c.width << (c.collapsed ? " collapsed" : " shown");
}

class AreaLeftsTest : public ::testing::TestWithParam<AreaCase> {};

// Lays out the whole frame for each case, but compares only the two left edges.
TEST_P(AreaLeftsTest, FollowTheWidthRules)
{
    const AreaCase &c = GetParam();
    const FrameGeometry g = LayOutFrame(metrics(c.width, c.collapsed));
    EXPECT_EQ(g.typingArea.left(), c.typingLeft);
    EXPECT_EQ(g.settingsPanel.left(), c.settingsLeft);
}

// 1474 is the last width of the narrow rule; halves round to even.
INSTANTIATE_TEST_SUITE_P(Widths, AreaLeftsTest,
                         ::testing::Values(AreaCase{1024, false, 10, 765}, AreaCase{1474, false, 190, 1035},
                                           AreaCase{1475, false, 190, 1035}, AreaCase{1477, false, 192, 1037},
                                           AreaCase{1476, false, 191, 1036}, AreaCase{1600, false, 253, 1098},
                                           AreaCase{824, true, 10, 645}, AreaCase{1274, true, 190, 915},
                                           AreaCase{1029, false, 12, 768}, AreaCase{1031, false, 13, 769},
                                           AreaCase{1475, true, 190, 1035}));

// The settings panel starts 15 pixels under the 64-pixel top bar, at y 79. The hrust block starts
// 10 pixels past the panel's exclusive bottom edge.
TEST(FrameLayoutTest, HrustSitsTenPixelsBelowSettingsPanelWithItsLeftAndWidth)
{
    const FrameGeometry g = LayOutFrame(metrics(1200, false));
    EXPECT_EQ(g.hrust.left(), g.settingsPanel.left());
    EXPECT_EQ(g.hrust.width(), g.settingsPanel.width());
    EXPECT_EQ(g.hrust.top(), g.settingsPanel.bottom() + 1 + 10);
    EXPECT_EQ(g.settingsPanel.top(), 64 + 15);
}

// When shown, the arrows start 4 pixels past the typing area and fill the height from the top bar
// down to the bottom bar. When collapsed at width 1400, their exclusive right edge is the client's
// right edge.
TEST(FrameLayoutTest, ArrowsFollowTypingAreaOrRightEdge)
{
    const FrameGeometry shown = LayOutFrame(metrics(1600, false));
    EXPECT_EQ(shown.arrows.left(), shown.typingArea.right() + 1 + 4);
    EXPECT_EQ(shown.arrows.top(), 64);
    EXPECT_EQ(shown.arrows.bottom() + 1, shown.bottomBar.top());
    const FrameGeometry collapsed = LayOutFrame(metrics(1400, true));
    EXPECT_EQ(collapsed.arrows.right() + 1, 1400);
}

TEST(FrameLayoutTest, TypingAreaNeverRunsUnderSettingsPanelOrArrows)
{
    // Steps through widths 824 to 1700 in 7-pixel strides in both states, so widths between the
    // named cases are also covered.
    for (int width = 824; width <= 1700; width += 7) {
        for (bool collapsed : {false, true}) {
            const FrameGeometry g = LayOutFrame(metrics(width, collapsed));
            // Collapsed, the typing area must leave the 4-pixel gap before the arrows. Shown, the
            // arrows must end at or before the settings panel's left edge.
            if (collapsed)
                EXPECT_LE(g.typingArea.right() + 1 + 4, g.arrows.left()) << width;
            else
                EXPECT_LE(g.arrows.right(), g.settingsPanel.left()) << width;
            // The typing area may shrink, but it never grows past the 825 pixels asked for in the
            // metrics.
            EXPECT_LE(g.typingArea.width(), 825);
        }
    }
    // At width 1474, with the panel shown, the typing area still gets its full requested width.
    EXPECT_EQ(LayOutFrame(metrics(1474, false)).typingArea.width(), 825);
}

// With no result panel the layout fits and overflow is 0, and the error-work button sits 5 pixels
// under the typing area. Once a 500×80 result panel is added 10 pixels under the button, overflow
// is the panel's exclusive bottom plus a 10-pixel margin, minus the bottom bar's top.
TEST(FrameLayoutTest, ResultPanelBelowTheButtonRowDecidesHowFarTheWindowScrolls)
{
    FrameMetrics m = metrics(1024, false);
    // A 480-high typing area pushes the button row down near the bottom bar.
    m.typingArea = QSize(825, 480);
    m.errorWorkButton = QSize(150, 24);
    m.hrustHeight = 0;
    FrameGeometry g = LayOutFrame(m);
    EXPECT_EQ(g.errorWorkButton.topLeft(), QPoint(g.typingArea.left(), g.typingArea.bottom() + 1 + 5));
    EXPECT_EQ(g.overflow, 0) << "the settings panel and the typing area fit";

    m.resultPanel = QSize(500, 80);
    g = LayOutFrame(m);
    EXPECT_EQ(g.resultPanel, QRect(g.typingArea.left(), g.errorWorkButton.bottom() + 1 + 10, 500, 80));
    EXPECT_EQ(g.overflow, g.resultPanel.bottom() + 1 + 10 - g.bottomBar.top());
    EXPECT_GT(g.overflow, 0);
}

// A 16-pixel scroll bar takes the client's right edge, running from y 64 to the bottom bar. Shown,
// the areas keep their place. Collapsed, the arrows move left so they end where the bar begins.
TEST(FrameLayoutTest, ScrollBarTakesTheRightEdgeWithoutMovingTheAreas)
{
    for (bool collapsed : {false, true}) {
        for (int width = collapsed ? 824 : 1024; width <= 1700; width += 7) {
            FrameMetrics m = metrics(width, collapsed);
            const FrameGeometry without = LayOutFrame(m);
            m.scrollBarWidth = 16;
            const FrameGeometry with = LayOutFrame(m);
            EXPECT_EQ(with.scrollBar, QRect(width - 16, 64, 16, without.bottomBar.top() - 64)) << width;
            EXPECT_EQ(with.bottomBar, without.bottomBar);
            if (collapsed) {
                EXPECT_EQ(with.arrows.right() + 1, with.scrollBar.left()) << width;
                EXPECT_LE(with.typingArea.right() + 1 + 4, with.arrows.left()) << width;
            } else {
                EXPECT_EQ(with.typingArea, without.typingArea) << width;
                EXPECT_EQ(with.settingsPanel, without.settingsPanel) << width;
                EXPECT_LT(with.settingsPanel.right(), with.scrollBar.left()) << width;
            }
        }
    }
}

// At width 1200, "about" ends at 1190, 10 pixels inside the edge. Each label to its left ends 10
// pixels before the next one starts, and the level strip ends 10 pixels before whichever of rank
// name and garage starts further left.
TEST(FrameLayoutTest, TopBarLabelsChainFromTheRight)
{
    const FrameGeometry g = LayOutFrame(metrics(1200, false));
    EXPECT_EQ(g.about.right() + 1, 1190);
    EXPECT_EQ(g.mail.right() + 1, g.about.left() - 10);
    EXPECT_EQ(g.garage.right() + 1, g.mail.left() - 10);
    EXPECT_EQ(g.rankName.right() + 1, g.username.left() - 10);
    EXPECT_EQ(g.levelStrip.right() + 1, std::min(g.rankName.left(), g.garage.left()) - 10);
    FrameMetrics collapsed = metrics(1000, true);
    // The expected 604 and 644 lie 4 pixels past mileageCaptionRight (600) and past toolbarRight
    // (640).
    EXPECT_EQ(LayOutFrame(collapsed).levelStrip.left(), 604);
    collapsed.toolbarRight = 640;
    EXPECT_EQ(LayOutFrame(collapsed).levelStrip.left(), 644) << "clear of the buttons above the caption";
}

// The garage box shares the typing column's left edge and width. It starts at the same y 79 as the
// settings panel and ends exactly at the bottom bar.
TEST(FrameLayoutTest, GarageBoxTakesTypingColumnDownToBottomBar)
{
    const FrameGeometry g = LayOutFrame(metrics(1300, false));
    EXPECT_EQ(g.garageBox.left(), g.typingArea.left());
    EXPECT_EQ(g.garageBox.width(), g.typingArea.width());
    EXPECT_EQ(g.garageBox.top(), 64 + 15);
    EXPECT_EQ(g.garageBox.bottom() + 1, g.bottomBar.top());
}

} // namespace
