/*
 * Checks the real main window, its splash window and a clickable label over the fixture's
 * temporary database, fake prompts and fake clock. The checks cover the first screen's size and
 * texts, that hidden windows and panels are only made when first shown, painting without style
 * sheets, collapsing the settings panel and keeping that across a restart, the settings saved on
 * close, the login prompt and the About dialog. Every window comes from the fixture's
 * startMainWindow, which restores, shows and activates it, so settings written to the database
 * before that call decide what the window restores. Modal dialogs are checked from a zero-delay
 * timer queued before the call that opens them, so the check runs inside the dialog's own event
 * loop while that call waits.
 */
#include "app/MainWindow.h"

#include "app/ClickableLabel.h"
#include "app/SplashWindow.h"
#include "app/Startup.h"
#include "app/Style.h"
#include "online/Login.h"
#include "storage/Settings.h"

#include "GuiFixture.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tesmi;

namespace {

class MainWindowTest : public fakes::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The program's own style is applied before any window is made, because the size and pixel
        // checks below depend on how widgets are drawn.
        ApplyStyle(*qApp);
    }

    // isVisible is true only when the widget and all its ancestors are shown, so a part inside a
    // collapsed panel counts as not visible.
    bool visible(const QWidget &window, const QString &name) { return child(&window, name)->isVisible(); }
};

TEST_F(MainWindowTest, FreshStartShowsRegularModeAtMinimumSizeAndAsksForLogin)
{
    auto window = startMainWindow();
    // A fresh database holds no stored geometry, so the window opens at the origin at its minimum
    // size.
    EXPECT_EQ(window->size(), QSize(1024, 650));
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(window->windowTitle(), "TesmiTrainer");
    EXPECT_EQ(child<QLabel>(window.get(), "Label39")->text(), "Обычный");
    EXPECT_EQ(child<QLabel>(window.get(), "Username")->text(), "Войти");
    EXPECT_EQ(child<QLabel>(window.get(), "Rangname")->text(), "Новичок");
    for (const char *area : {"Panel1", "Panel4", "Panel3", "Panel7", "arrows", "StaticText1", "StaticText2"})
        EXPECT_TRUE(visible(*window, area)) << area;
    EXPECT_EQ(child<QLabel>(window.get(), "StaticText1")->text(),
              "Alt+R — заново  |  Ctrl+Right — следующий текст  |   Escape — сброс игры  |  F11 — "
              "полноэкранный режим");
    EXPECT_EQ(child(window.get(), "StaticText2")->toolTip(), "Поддержать проект материально");
    saveScreenshot(*window, "main_window");
}

// What the first screen does not show costs start-up nothing: every other
// window and panel is made when first opened, and the first-run step, due half
// a second later, makes none either.
TEST_F(MainWindowTest, StartUpMakesOnlyTheFirstScreen)
{
    // A fresh folder makes EnsureSchema report a first run, so the flag is cleared here to test
    // the ordinary start.
    firstRun = false;
    auto window = startMainWindow();
    // The half-second first-run step is called directly instead of waiting for its timer.
    window->firstRunStep();
    EXPECT_TRUE(window->findChildren<QDialog *>().isEmpty());
    for (const char *name : {"Chat", "Panel8", "Panel9"})
        EXPECT_EQ(window->findChild<QWidget *>(name), nullptr) << name;
    // A widget for which isWindow is true would be a dialog or other top-level window made during
    // start-up.
    for (QWidget *widget : window->findChildren<QWidget *>())
        EXPECT_FALSE(widget->isWindow()) << widget->objectName().toStdString();
}

// Inside the main window, too, what the first screen hides is made when first
// shown: the transcript, the result panel's captions, the mode lists, the
// lights, level and medal pictures not lit, the Caps Lock warning, the global
// marks and the finish counter box.
TEST_F(MainWindowTest, FirstScreenMakesFewPartsItHides)
{
    firstRun = false;
    auto window = startMainWindow();
    for (const char *name : {"RichEdit2", "Label5", "rek", "SpeedButton2", "RzPanel5", "rejim_double", "rejim_list",
                             "semafor1", "semafor2", "semafor3", "CapsAlert", "l1", "l11", "i300", "i20000",
                             "CheckBox2", "CheckBox11", "RzPanel4", "Label30"})
        EXPECT_EQ(window->findChild<QWidget *>(name), nullptr) << name;
    QStringList hidden;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // isVisibleTo judges visibility relative to the main window, so parts hidden inside it are
        // counted whatever the window's own state.
        if (!widget->isVisibleTo(window.get()))
            hidden << widget->objectName() + ":" + widget->metaObject()->className();
    }
    EXPECT_LE(hidden.size(), 9) << hidden.join(' ').toStdString();
}

// A style sheet anywhere on the first screen brings the style-sheet machinery,
// half a megabyte of memory, into every start; its buttons paint themselves.
TEST_F(MainWindowTest, FirstScreenPaintsItsButtonsWithoutStyleSheets)
{
    auto window = startMainWindow();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    for (QWidget *widget : window->findChildren<QWidget *>())
        EXPECT_TRUE(widget->styleSheet().isEmpty()) << widget->objectName().toStdString();
    QWidget *arrows = child(window.get(), "arrows");
    const QImage strip = arrows->grab().toImage();
    // The pixel at x=2, a quarter of the way down the collapse strip, must be the strip's own
    // painted background colour, because no style sheet paints it.
    EXPECT_EQ(strip.pixelColor(2, strip.height() / 4), QColor(0xdd, 0xe4, 0xec));
    QWidget *errorWork = child(window.get(), "SpeedButton6");
    const QFontMetrics metrics(errorWork->font());
    // The error-work button sizes itself from its font: the caption's advance plus 22 pixels wide,
    // and the line height plus 8 tall. An advance of 130 and a height of 16 give 152×24.
    EXPECT_EQ(errorWork->minimumSize(),
              QSize(metrics.horizontalAdvance(QStringLiteral("Работа над ошибками")) + 22, metrics.height() + 8));
}

TEST_F(MainWindowTest, FirstRunStepShowsMessageAndRepositoryOnlyOnFirstRun)
{
    // A freshly made schema reports a first run, so this window takes the first-run path.
    ASSERT_TRUE(firstRun);
    auto window = startMainWindow();
    bool repositoryShown = false;
    // The repository dialog opens while firstRunStep waits for it, so the timer finds it, records
    // whether it is visible and rejects it so that the step can return.
    QTimer::singleShot(0, [&] {
        auto *repository = window->findChild<QDialog *>("Form19");
        repositoryShown = repository && repository->isVisible();
        if (repository)
            repository->reject();
    });
    window->firstRunStep();
    EXPECT_EQ(fake.prompts.messages, QStringList{kFirstRunMessage});
    EXPECT_TRUE(repositoryShown);

    // Run again over the same database, EnsureSchema no longer reports a first run, so the second
    // window's step must show no message.
    firstRun = EnsureSchema(*db);
    fake.prompts.messages.clear();
    auto second = startMainWindow();
    second->firstRunStep();
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
}

TEST_F(MainWindowTest, CollapsingHidesSidePartsAndNarrowsWindow)
{
    SetSetting(*db, "width", "1400");
    SetSetting(*db, "height", "800");
    auto window = startMainWindow();
    auto *arrows = child<QToolButton>(window.get(), "arrows");
    arrows->click();
    // Collapsing takes 200 pixels off the width: 1400 becomes 1200, and the default 1024 becomes
    // 824 in the next test.
    EXPECT_EQ(window->width(), 1200);
    EXPECT_EQ(arrows->text(), "<");
    EXPECT_EQ(arrows->toolTip(), "Развернуть панель настроек");
    for (const char *hidden : {"Panel3", "Rangname", "Garaj", "Label45", "menu", "Username"})
        EXPECT_FALSE(visible(*window, hidden)) << hidden;
    // geometry().right() is the last column inside the widget, so adding one to it must give the
    // window's width: the strip ends flush with the right edge.
    EXPECT_EQ(arrows->geometry().right() + 1, window->width());
    saveScreenshot(*window, "main_window_collapsed");

    arrows->click();
    EXPECT_EQ(window->width(), 1400);
    EXPECT_EQ(arrows->text(), ">");
    EXPECT_TRUE(visible(*window, "Panel3"));
    EXPECT_EQ(window->minimumWidth(), 824);
}

TEST_F(MainWindowTest, CollapsedToItsNarrowestTheStripAndBottomBarStayWhole)
{
    auto window = startMainWindow();
    auto *arrows = child<QToolButton>(window.get(), "arrows");
    arrows->click();
    ASSERT_EQ(window->width(), 824);
    const QRect hints = child(window.get(), "StaticText1")->geometry();
    // The hint text must end before the donation link begins, and must be at least as wide as its
    // size hint, so it is not clipped at 824 pixels.
    EXPECT_LT(hints.right(), child(window.get(), "StaticText2")->geometry().left());
    EXPECT_GE(hints.width(), child<QLabel>(window.get(), "StaticText1")->sizeHint().width());
    EXPECT_FALSE(child(window.get(), "RzPanel7")->geometry().intersects(child(window.get(), "toolbar")->geometry()))
        << "the level covers the top bar's buttons";

    // The strip runs from bar to bar and is drawn over its whole height.
    EXPECT_EQ(arrows->geometry().top(), child(window.get(), "Panel1")->geometry().bottom() + 1);
    EXPECT_EQ(arrows->geometry().bottom() + 1, child(window.get(), "Panel7")->geometry().top());
    const QImage shot = window->grab().toImage();
    for (int y : {arrows->geometry().top() + 4, arrows->geometry().center().y() - 20, arrows->geometry().bottom() - 4})
        EXPECT_NE(shot.pixelColor(arrows->geometry().center().x(), y), colours::kWindow) << y;
    saveScreenshot(*window, "main_window_collapsed_narrowest");
}

TEST_F(MainWindowTest, TopBarButtonsStayPutWhenOneOfThemHides)
{
    auto window = startMainWindow();
    auto *add = child<QToolButton>(window.get(), "SpeedButton3");
    auto *top = child<QToolButton>(window.get(), "SpeedButton9");
    ASSERT_TRUE(top->isVisible()) << "the regular mode has a top";
    // The position is taken in window coordinates before the top button is hidden, so any shift of
    // the add button caused by the relayout would show up.
    const QRect before(add->mapTo(window.get(), QPoint()), add->size());
    top->hide(); // as in a mode without a top
    // Hiding only requests a relayout; processing events lets it happen before the position is
    // compared again.
    QApplication::processEvents();
    EXPECT_EQ(QRect(add->mapTo(window.get(), QPoint()), add->size()), before);
}

TEST_F(MainWindowTest, CollapsedPanelSurvivesRestartWithTheSameWidth)
{
    SetSetting(*db, "width", "1300");
    {
        auto window = startMainWindow();
        // toggleSettingsPanel does what a click on the strip does. Closing the window in this
        // inner scope writes "min" and destroys the window before the second one starts.
        window->toggleSettingsPanel();
        ASSERT_EQ(window->width(), 1100);
        window->close();
    }
    EXPECT_EQ(GetSetting(*db, "min"), "1");
    auto again = startMainWindow();
    EXPECT_TRUE(again->settingsCollapsed());
    EXPECT_EQ(again->width(), 1100);
}

TEST_F(MainWindowTest, ExitSavesGeometryAndLastMode)
{
    auto window = startMainWindow();
    window->move(40, 30);
    window->resize(1200, 700);
    window->close();
    EXPECT_EQ(GetSetting(*db, "left"), "40");
    EXPECT_EQ(GetSetting(*db, "top"), "30");
    EXPECT_EQ(GetSetting(*db, "width"), "1200");
    EXPECT_EQ(GetSetting(*db, "height"), "700");
    EXPECT_EQ(GetSetting(*db, "last"), "Обычный");
    // With no car chosen, closing stores the default car and its colour.
    EXPECT_EQ(GetSetting(*db, "carID"), "ЗАЗ_965");
    EXPECT_EQ(GetSetting(*db, "colorcar"), "4");
    EXPECT_EQ(GetSetting(*db, "min"), "0");
}

TEST_F(MainWindowTest, DonationLinkHiddenWhileRecentDonationCounts)
{
    // The donation table does not exist in a fresh schema, so the test creates it and adds a date
    // 30 days before the fake clock's today, in the dd.MM.yyyy form the program reads.
    db->Execute("CREATE TABLE _donate (id INTEGER PRIMARY KEY, date TEXT)");
    db->Execute("INSERT INTO _donate (date) VALUES (?)", {fake.clock.today().addDays(-30).toString("dd.MM.yyyy")});
    auto window = startMainWindow();
    EXPECT_FALSE(visible(*window, "StaticText2"));
}

// answer is what the user types into the login prompt, stored is the login expected in the
// database afterwards, and refused tells whether kLoginRefused must be shown.
struct LoginCase {
    const char *answer;
    const char *stored;
    bool refused;
};

class LoginClickTest : public MainWindowTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginClickTest, StoresOnlyValidLogin)
{
    const LoginCase &c = GetParam();
    auto window = startMainWindow();
    // The queued answer is returned by the fake text prompt that the click on the login label
    // opens.
    fake.prompts.textAnswers.push_back(QString::fromUtf8(c.answer));
    QTest::mouseClick(child(window.get(), "Username"), Qt::LeftButton);
    EXPECT_EQ(UserLogin(*db), QString::fromUtf8(c.stored));
    EXPECT_EQ(fake.prompts.messages, c.refused ? QStringList{kLoginRefused} : QStringList{});
    EXPECT_EQ(child<QLabel>(window.get(), "Username")->text(), c.refused ? "Войти" : QString::fromUtf8(c.stored));
}

// Only the Latin name with a digit and an underscore is stored; the Cyrillic name, the two-letter
// name and the SQL fragment are refused and leave the login empty.
INSTANTIATE_TEST_SUITE_P(Answers, LoginClickTest,
                         ::testing::Values(LoginCase{"racer_1", "racer_1", false}, LoginCase{"гонщик", "", true},
                                           LoginCase{"ab", "", true},
                                           LoginCase{"x'); DROP TABLE _settings;--", "", true}),
                         [](const auto &info) {
                             // Test names come from the outcome and the index, for example
                             // "stored_0" and "refused_3".
                             return (info.param.refused ? "refused_" : "stored_") + std::to_string(info.index);
                         });

TEST_F(MainWindowTest, F1OpensAboutWhichEscapeCloses)
{
    auto window = startMainWindow();
    QString version;
    bool hasLogo = false;
    QTimer::singleShot(0, [&] {
        auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda only returns from the lambda. The test still fails, and the
        // EXPECTs after the key click then report what went missing.
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->objectName(), "Form11");
        version = about->findChild<QLabel *>("version")->text();
        hasLogo = !about->findChild<QLabel *>("logo")->pixmap().isNull();
        saveScreenshot(*about, "about");
        // Escape closes the modal About dialog, which lets the F1 key click return.
        QTest::keyClick(about, Qt::Key_Escape);
    });
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(version, "TesmiTrainer 3.4.1.4");
    EXPECT_TRUE(hasLogo);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, SplashStepFillsItsBarAndNamesTheWork)
{
    // This splash is a separate one, made here so it is not hidden by any main window the fixture
    // starts.
    SplashWindow shown;
    shown.showNow();
    shown.step(50, QStringLiteral("Расчет средних"));
    const QLabel *status = child<QLabel>(&shown, "Label2");
    EXPECT_EQ(status->text(), "Расчет средних");
    EXPECT_GE(status->width(), status->sizeHint().width()) << "the whole status is painted, not its first letter";
    // Amber segments fill the first half of the bar's inside and nothing after it.
    auto *loader = child<SegmentedBar>(&shown, "loader");
    const QImage bar = loader->grab().toImage();
    const int middle = bar.height() / 2;
    // The bar's inside begins 2 pixels in and is 4 pixels narrower than the bar. For a bar 204
    // wide, half is 2 + 200/2 = 102.
    const int half = 2 + (bar.width() - 4) / 2;
    const QColor amber(0xf0, 0xa0, 0x30);
    int amberBefore = 0;
    int amberAfter = 0;
    for (int x = 0; x < bar.width(); ++x)
        (x < half ? amberBefore : amberAfter) += bar.pixelColor(x, middle) == amber;
    // The first half must hold at least as much amber as whole segments of kSegment pixels,
    // repeated every kSegment + kGap pixels, would cover across half − 2 pixels, less 2 for
    // segments cut at the edges.
    EXPECT_GT(amberBefore, (half - 2) * SegmentedBar::kSegment / (SegmentedBar::kSegment + SegmentedBar::kGap) - 2);
    EXPECT_EQ(amberAfter, 0);
    saveScreenshot(shown, QStringLiteral("splash"));
}

TEST_F(MainWindowTest, SplashGivesBackItsWindowOnceTheMainWindowShowsAndComesBackToClose)
{
    splash.showNow();
    ASSERT_NE(splash.windowHandle(), nullptr);
    auto window = startMainWindow();
    EXPECT_FALSE(splash.isVisible());
    // Showing the main window hides the splash and releases its native window. showClosing must
    // then make the window again, at 420×230.
    EXPECT_EQ(splash.windowHandle(), nullptr) << "its native window is given back";
    splash.showClosing();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(420, 230));
    EXPECT_EQ(child<QLabel>(&splash, "Label1")->text(), "Завершение");
    saveScreenshot(splash, QStringLiteral("splash_closing"));
    splash.hide();
}

TEST(ClickableLabelTest, LinkTakesItsHoverColourWhileTheMouseIsOver)
{
    ClickableLabel link(QStringLiteral("Гараж"));
    link.setLinkColours(Qt::blue, Qt::red);
    // The link's colour is read from its palette's WindowText role, which the enter and leave
    // events switch.
    const auto colour = [&] { return link.palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(Qt::blue));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&link, &enter);
    EXPECT_EQ(colour(), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_EQ(colour(), QColor(Qt::blue));
}

} // namespace
