/*
 * Checks the moderator's error-words panel in the main window. The fixture helper stores a login,
 * saves an error list in which one word was mistyped in five races and another in one, opens the
 * main window and presses Alt+E. The tests then check who may see the panel, what its grid and
 * labels show, how points are given and that edited words are saved back to the database.
 */
#include "app/MainWindow.h"

#include "app/SplashWindow.h"
#include "online/Login.h"
#include "progress/Points.h"
#include "stats/ErrorList.h"

#include "GuiFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace tesmi;

namespace {

class ErrorPanelTest : public fakes::GuiTest {
protected:
    std::unique_ptr<MainWindow> start(const QString &login)
    {
        StoreLogin(*db, login);
        ErrorList list;
        // Merging the same word across five races makes its count 5; the second word is merged
        // once.
        for (int race = 0; race < 5; ++race)
            list.MergeMistypedWords({"кот"});
        list.MergeMistypedWords({"дом"});
        list.SaveErrorList(*db);
        auto window = startMainWindow();
        // Alt+E asks for the panel; whether it opens depends on the stored login.
        QTest::keyClick(window.get(), Qt::Key_E, Qt::AltModifier);
        return window;
    }
};

TEST_F(ErrorPanelTest, OnlyTheModeratorOpensIt)
{
    auto window = start("racer_1");
    const QWidget *panel = window->findChild<QWidget *>("Panel9");
    // For an ordinary login the panel is either never created or stays hidden.
    EXPECT_TRUE(panel == nullptr || !panel->isVisible());
}

TEST_F(ErrorPanelTest, ShowsWordsAndFrequentCountAndGivesPoints)
{
    auto window = start("Kwentorbal");
    ASSERT_TRUE(child(window.get(), "Panel9")->isVisible());
    auto *grid = child<QTableWidget>(window.get(), "errorgrid");
    // The grid has one row per distinct word, and the most frequent word comes first.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 1)->text(), "кот");
    EXPECT_EQ(grid->item(0, 2)->text(), "5");
    EXPECT_EQ(child<QLabel>(window.get(), "Label44")->text(), "1");
    // Inside the panel: the chat window, which belongs to the main window, has an Edit2 of its own.
    auto *points = child<QLineEdit>(child(window.get(), "Panel9"), "Edit2");
    points->setText("500");
    QTest::keyClick(points, Qt::Key_Return);
    // Return in the points field sets the current points to the entered value and closes the
    // panel.
    EXPECT_EQ(CurrentPoints(*db), 500);
    EXPECT_FALSE(child(window.get(), "Panel9")->isVisible());
}

TEST_F(ErrorPanelTest, EditedWordsReachTheStoredList)
{
    auto window = start("Kwentorbal");
    auto *grid = child<QTableWidget>(window.get(), "errorgrid");
    grid->item(1, 1)->setText("дым");
    // Closing the window stores the edited grid, so the list loaded afterwards holds the new word
    // at the same row.
    window->close();
    const ErrorList stored = ErrorList::LoadErrorList(*db);
    EXPECT_EQ(stored.entries().at(1).word, "дым");
}

} // namespace
