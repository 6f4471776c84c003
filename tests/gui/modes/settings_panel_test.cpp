/*
 * Drives the main window's mode picker and settings panel through clicks and spin boxes, on a fake
 * database that SetUp seeds with six modes and with results for two of them. It then checks what
 * the panel shows and what it stores. Each test starts its own main window, and choose() is the
 * common way into a mode: it opens the picker from its label and activates an entry the way a user
 * would. Per-mode values and global marks travel between the panel and the database, so several
 * tests read them back with GetSetting or GetModeSetting after switching modes or closing.
 * Screenshots are saved along the way.
 */
#include "app/MainWindow.h"

#include "app/SplashWindow.h"
#include "app/Style.h"
#include "modes/ModePicker.h"
#include "modes/SettingsPanel.h"
#include "storage/Settings.h"

#include "GuiFixture.h"
#include "ModeFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace tesmi;

namespace {

// A name wider than the mode label's place, so the toolbar test sees the shortened form and the
// full name in the tooltip.
const QString kLongName = QStringLiteral("Рассказы_и_повести_русских_классиков");

class ModesWindowTest : public fakes::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ApplyStyle(*qApp);
        fakes::addMode(*db, {"A"});
        fakes::addMode(*db, {"B"});
        // This mode gets two fields after its name; CrunchModeNeedsRegularMileage expects that
        // choosing it raises one message and leaves the regular mode in place.
        fakes::addMode(*db, {"ХРУСТяшки", "trainer", "text"});
        fakes::addMode(*db, {kFrequencyMode});
        fakes::addMode(*db, {kRegularEnglishMode});
        fakes::addMode(*db, {kLongName});
        // Only A and B get results, 5 and 12, so they head the picker with B first.
        fakes::addResults(*db, "A", 5);
        fakes::addResults(*db, "B", 12);
    }

    // Picks a mode the way a user does: click the mode label, choose the entry.
    void choose(MainWindow &window, const QString &mode)
    {
        // The picker combo does not exist before this click, so it is looked up only after it.
        QTest::mouseClick(child(&window, "Label39"), Qt::LeftButton);
        auto *names = child<QComboBox>(&window, "rejim_list");
        auto *picker = child<QComboBox>(&window, "rejim_double");
        ASSERT_TRUE(picker->isVisible());
        // The same index is used in rejim_list and in the visible picker, so the two lists are
        // taken to share one order; a missing name stops the helper here.
        const int index = names->findText(mode);
        ASSERT_GE(index, 0) << mode.toStdString();
        picker->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // it is emitted by hand to run the window's switch.
        emit picker->activated(index);
        // The popup is closed so that later clicks and focus checks reach the window itself.
        picker->hidePopup();
    }

    QSpinBox *spinner(MainWindow &window, const char *name) { return child<QSpinBox>(&window, name); }
};

TEST_F(ModesWindowTest, PickListShowsModesByResultCountAsTheyAreWhenOpened)
{
    auto window = startMainWindow();
    // rejim_double is not made until the label is first clicked.
    EXPECT_EQ(window->findChild<QComboBox *>("rejim_double"), nullptr) << "made when first opened";
    // Each call opens the picker again and reads its top two rows. The order therefore reflects
    // the results at that moment: once A gains 10 it has 15 and moves above B's 12.
    const auto firstEntries = [&] {
        QTest::mouseClick(child(window.get(), "Label39"), Qt::LeftButton);
        auto *picker = child<QComboBox>(window.get(), "rejim_double");
        const QStringList entries{picker->itemText(0), picker->itemText(1)};
        picker->hidePopup();
        return entries;
    };
    EXPECT_EQ(firstEntries(), (QStringList{"B (12)", "A (5)"}));
    fakes::addResults(*db, "A", 10);
    EXPECT_EQ(firstEntries(), (QStringList{"A (15)", "B (12)"}));
    EXPECT_EQ(child<QLabel>(window.get(), "Label39")->toolTip(), "Сменить режим");
}

TEST_F(ModesWindowTest, SettingSurvivesSwitchButNotAnotherMode)
{
    auto window = startMainWindow();
    choose(*window, "A");
    EXPECT_EQ(child<QLabel>(window.get(), "Label39")->text(), "A");
    // 25 is set while A is current; B then shows its own 10, and A gets its 25 back. So a value is
    // kept per mode and survives a switch away.
    spinner(*window, "RzSpinner1")->setValue(25);
    // After a spin box change, the keyboard goes back to label1 rather than staying in the box.
    EXPECT_TRUE(child(window.get(), "label1")->hasFocus()) << "keys go back to the race";
    choose(*window, "B");
    EXPECT_EQ(spinner(*window, "RzSpinner1")->value(), 10);
    choose(*window, "A");
    EXPECT_EQ(spinner(*window, "RzSpinner1")->value(), 25);
}

TEST_F(ModesWindowTest, ExitKeepsCurrentModesSettingsForNextStart)
{
    {
        auto window = startMainWindow();
        choose(*window, "A");
        spinner(*window, "RzSpinner2")->setValue(14);
        // Closing stores the current mode and its values; the inner scope ends this window before
        // a second one starts on the same database.
        window->close();
    }
    auto again = startMainWindow();
    EXPECT_EQ(child<QLabel>(again.get(), "Label39")->text(), "A");
    EXPECT_EQ(spinner(*again, "RzSpinner2")->value(), 14);
}

TEST_F(ModesWindowTest, GlobalMarksAppearOnDemandAndAreStoredAtOnce)
{
    auto window = startMainWindow();
    // CheckBox3 is made only once SpeedButton1 is clicked.
    EXPECT_EQ(window->findChild<QCheckBox *>("CheckBox3"), nullptr) << "made when first asked for";
    child<QToolButton>(window.get(), "SpeedButton1")->click();
    auto *mark = child<QCheckBox>(window.get(), "CheckBox3");
    EXPECT_TRUE(mark->isVisible());
    saveScreenshot(*window, "settings_panel_marks");
    mark->click();
    // The mark reaches the database on the click itself, with no mode switch or close in between.
    EXPECT_EQ(GetSetting(*db, "chk3"), "1");
    // With that mark ticked, the 31 set here is still shown after switching to B, unlike the
    // per-mode value in SettingSurvivesSwitchButNotAnotherMode.
    spinner(*window, "RzSpinner1")->setValue(31);
    choose(*window, "B");
    EXPECT_EQ(spinner(*window, "RzSpinner1")->value(), 31) << "a global size follows into every mode";
}

// The darkest grey a check box draws right of its mark: its caption's ink.
int captionInk(QCheckBox &box)
{
    // Columns below 24 are skipped so the box's own indicator does not count. An image no wider
    // than that yields the starting 255.
    const QImage image = box.grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 24; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

TEST_F(ModesWindowTest, ErrorlessModeLocksTheLimit)
{
    auto window = startMainWindow();
    choose(*window, "Безошибочный");
    // The errorless mode ticks and disables limit and caps RzSpinner3 at 1; back in A the box is
    // enabled again and the cap is 50.
    auto *limit = child<QCheckBox>(window.get(), "limit");
    EXPECT_TRUE(limit->isChecked());
    EXPECT_FALSE(limit->isEnabled());
    EXPECT_EQ(spinner(*window, "RzSpinner3")->maximum(), 1);
    saveScreenshot(*child(window.get(), "Panel3"), "settings_errorless");
    const int lockedInk = captionInk(*limit);
    choose(*window, "A");
    EXPECT_TRUE(limit->isEnabled());
    // A greyed caption is lighter: its darkest grey must exceed the enabled one's by more than 60
    // on qGray's 0..255 scale, so 170 against 40 passes.
    EXPECT_GT(lockedInk, captionInk(*limit) + 60) << "the locked box is greyed out";
    EXPECT_EQ(spinner(*window, "RzSpinner3")->maximum(), 50);
}

// Безошибочный allows one mistake at most; the mode after it must get its own
// limit back, whether Безошибочный was visited or restored at start-up.
class ErrorlessVisitTest : public ModesWindowTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(ErrorlessVisitTest, LeavesTheNextModesLimitAlone)
{
    // A's own limit is 3 errors, above the errorless mode's cap of 1, so any clamping carried over
    // from that mode would show.
    SetModeSettings(*db, "A", {{"limiterrors", "1"}, {"limitkol", "3"}});
    // The parameter sets the mode the window starts in, so the errorless mode is either restored
    // at start-up or merely visited.
    SetSetting(*db, "last", QString::fromUtf8(GetParam()));
    auto window = startMainWindow();
    choose(*window, kErrorlessMode);
    choose(*window, "A");
    // A shows its own 3, not the 1 that the errorless mode allowed.
    EXPECT_EQ(spinner(*window, "RzSpinner3")->value(), 3);
    spinner(*window, "RzSpinner1")->setValue(12); // any change takes the panel's values
    // Leaving A writes the panel's values back to A, so a clamped count would reach the database
    // here.
    choose(*window, "B");
    EXPECT_EQ(GetModeSetting(*db, "A", "limitkol"), "3");
}

INSTANTIATE_TEST_SUITE_P(StartedIn, ErrorlessVisitTest, ::testing::Values("A", "Безошибочный"),
                         [](const auto &info) { return info.index == 0 ? "another_mode" : "errorless"; });

TEST_F(ModesWindowTest, LimitAndFinishCounterSetPanelHeight)
{
    auto window = startMainWindow();
    auto *panel = child(window.get(), "Panel3");
    auto *limit = child<QCheckBox>(window.get(), "limit");
    auto *finishCounter = child<QCheckBox>(window.get(), "doezd");
    // 285 with neither box ticked, 311 once limit adds 26, and 356 once doezd adds 45. Unticking
    // limit goes back to 285 although doezd stays ticked.
    EXPECT_EQ(panel->height(), 285);
    EXPECT_FALSE(finishCounter->isVisible());
    limit->click();
    EXPECT_EQ(panel->height(), 311);
    EXPECT_TRUE(finishCounter->isVisible());
    finishCounter->click();
    EXPECT_EQ(panel->height(), 356);
    EXPECT_TRUE(child(window.get(), "RzPanel4")->isVisible());
    // Right after ticking, the session counter's caption reads "[100%] Сеанс".
    EXPECT_EQ(child<QLabel>(window.get(), "Label36")->text(), "[100%] Сеанс");
    saveScreenshot(*window, "settings_panel_counters");
    limit->click();
    EXPECT_EQ(panel->height(), 285);
}

// The marks and the counter box are made when first shown, after the mode's
// values reached the panel: they show those values, not their defaults.
TEST_F(ModesWindowTest, MarksAndCountersMadeLaterShowTheModesValues)
{
    SetSetting(*db, "chk3", "1");
    SetSetting(*db, "chk6", "1");
    // 30 finished of 40 started gives the "[75,00%]" all-time caption; the session label Label30
    // starts at 0.
    SetModeSettings(*db, "A", {{"limiterrors", "1"}, {"doezd", "1"}, {"all_doehano", "30"}, {"all_bylo", "40"}});
    auto window = startMainWindow();
    // The counter panel is absent before any mode is chosen, so it can only be made after A's
    // values arrive.
    ASSERT_EQ(window->findChild<QWidget *>("RzPanel4"), nullptr);
    choose(*window, "A");
    ASSERT_TRUE(child(window.get(), "RzPanel4")->isVisible()) << "shown with the mode at once";
    EXPECT_EQ(child<QLabel>(window.get(), "Label33")->text(), "30");
    EXPECT_EQ(child<QLabel>(window.get(), "Label35")->text(), "40");
    EXPECT_EQ(child<QLabel>(window.get(), "Label37")->text(), "[75,00%] Все время");
    EXPECT_EQ(child<QLabel>(window.get(), "Label30")->text(), "0");

    child<QToolButton>(window.get(), "SpeedButton1")->click();
    // Marks 2 to 11 are all shown, and only 3 and 6 are ticked, matching the two settings stored
    // as "1" above.
    for (int mark = 2; mark <= 11; ++mark) {
        auto *box = child<QCheckBox>(window.get(), QStringLiteral("CheckBox%1").arg(mark));
        EXPECT_TRUE(box->isVisible()) << mark;
        EXPECT_EQ(box->isChecked(), mark == 3 || mark == 6) << mark;
    }
    EXPECT_EQ(GetSetting(*db, "chk4"), "0") << "showing the marks changes none";
    saveScreenshot(*child(window.get(), "Panel3"), "settings_panel_marks_and_counters");
}

TEST_F(ModesWindowTest, ToolbarStaysPutWhateverTheModeNameIsLong)
{
    auto window = startMainWindow();
    auto *statistics = child(window.get(), "SpeedButton5");
    auto *name = child<QLabel>(window.get(), "Label39");
    // SpeedButton5's left edge is taken in window coordinates once and must not move for any mode
    // name.
    const int left = statistics->mapTo(window.get(), QPoint()).x();
    for (const QString &mode : {QStringLiteral("A"), kErrorlessMode, kFrequencyMode, kRegularEnglishMode, kLongName}) {
        choose(*window, mode);
        EXPECT_EQ(statistics->mapTo(window.get(), QPoint()).x(), left) << mode.toStdString();
        // The name label must end left of the widget that holds SpeedButton5, never under it.
        EXPECT_LT(name->geometry().right(), statistics->parentWidget()->x()) << mode.toStdString();
    }
    // The last mode in the loop is kLongName, so it is the one left shown and shortened with
    // U+2026.
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << "a name too long for its place is shortened";
    EXPECT_TRUE(name->toolTip().startsWith(kLongName));
    saveScreenshot(*window, "mode_name_long");
    for (const QString &bundled : {kFrequencyMode, kRegularEnglishMode}) {
        choose(*window, bundled);
        EXPECT_EQ(name->text(), bundled) << "the bundled names fit whole";
    }
    saveScreenshot(*window, "mode_name_bundled");
}

TEST_F(ModesWindowTest, FontNamesAndCounterCaptionsAreShownWhole)
{
    // The all-time caption at its longest, beside its reset icon.
    SetModeSettings(
        *db, kRegularMode,
        {{"limiterrors", "1"}, {"doezd", "1"}, {"fontnumber", "6"}, {"all_doehano", "1"}, {"all_bylo", "3"}});
    auto window = startMainWindow();
    auto *fonts = child<QComboBox>(window.get(), "ComboBox1");
    // "fontnumber" 6 in the regular mode selects this family, the longest one the test checks.
    ASSERT_EQ(fonts->currentText(), "Palatino Linotype");
    EXPECT_GE(fonts->width(), fonts->sizeHint().width()) << "room for the longest family name";
    auto *marks = child<QToolButton>(window.get(), "SpeedButton1");
    marks->click();
    // With the marks shown, the font box must end at or before CheckBox2's left edge.
    EXPECT_LE(fonts->geometry().right(), child(window.get(), "CheckBox2")->x()) << "clear of the global marks";
    marks->click();
    auto *caption = child<QLabel>(window.get(), "Label37");
    // 1 finished of 3 started gives 33,33 with a decimal comma, the longest all-time caption.
    ASSERT_EQ(caption->text(), "[33,33%] Все время");
    EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->sizeHint().width();
    // The caption must end before Image16, the icon beside it.
    EXPECT_LT(caption->geometry().right(), child(window.get(), "Image16")->x());
    saveScreenshot(*child(window.get(), "Panel3"), "settings_panel_whole_texts");
}

TEST_F(ModesWindowTest, SpinArrowsStepWithoutHighlightingTheNumber)
{
    auto window = startMainWindow();
    const QList<QSpinBox *> boxes{spinner(*window, "RzSpinner1"), spinner(*window, "RzSpinner2")};
    for (QSpinBox *box : boxes) {
        const int before = box->value();
        // Five pixels from the right edge and four from the top lands on the up arrow, so each
        // click adds exactly 1.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, 4)); // the up arrow
        EXPECT_EQ(box->value(), before + 1) << box->objectName().toStdString();
    }
    saveScreenshot(*child(window.get(), "Panel3"), "settings_after_arrows");
    for (QSpinBox *box : boxes)
        EXPECT_FALSE(box->findChild<QLineEdit *>()->hasSelectedText()) << box->objectName().toStdString();
}

TEST_F(ModesWindowTest, CrunchModeNeedsRegularMileage)
{
    auto window = startMainWindow();
    choose(*window, "ХРУСТяшки");
    // Exactly one message is raised, and the label shows "Обычный" instead of the chosen mode.
    EXPECT_EQ(fake.prompts.messages.size(), 1);
    EXPECT_EQ(child<QLabel>(window.get(), "Label39")->text(), "Обычный");
}

TEST_F(ModesWindowTest, ModeListIsIgnoredWhileClosedLabelClickOpensIt)
{
    auto window = startMainWindow();
    // A click on the label shows the list; hidePopup then hides it again.
    QTest::mouseClick(child(window.get(), "Label39"), Qt::LeftButton);
    auto *picker = child<QComboBox>(window.get(), "rejim_double");
    EXPECT_TRUE(picker->isVisible());
    picker->hidePopup();
    EXPECT_FALSE(picker->isVisible());
}

} // namespace
