/*
 * Tests the TOP dialog in two ways. A TopWindow is filled directly with a TopTable parsed from
 * generated XML, which checks the headers, sizing, own-row selection and scroll, header sorting,
 * search with a brief not-found hint, and Escape emptying the window. The F7 path from the main
 * window runs against a local server and checks that the access switch stops it from sending
 * anything.
 */
#include "online/TopWindow.h"

#include "modes/BuiltInModes.h"
#include "online/Login.h"
#include "online/ReplyReader.h"
#include "online/TopController.h"

#include "GuiFixture.h"
#include "ModeFixture.h"
#include "TesmiServer.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// A reply of `count` users, the fastest first; user_7 is "me".
TopTable tableOf(int count, const Guard &guard, const QString &own = "user_7")
{
    // User i gets speed 3000 − 7i, average 2900 − 7i, errors 0.5 + i mod 5 written with a decimal
    // comma, and count 1000 − i. Rows are therefore fastest first and user_i sits at row i; for i
    // = 7 the values are 2951, 2851, "2,50" and 993.
    QByteArray xml = "<top>";
    for (int i = 0; i < count; ++i) {
        xml += QStringLiteral("<user login=\"user_%1\" speed=\"%2\" avg_speed=\"%3\" avg_errors=\"%4\" count=\"%5\"/>")
                   .arg(i)
                   .arg(3000 - i * 7)
                   .arg(2900 - i * 7)
                   .arg(QString::number(0.5 + i % 5, 'f', 2).replace('.', ','))
                   .arg(1000 - i)
                   .toUtf8();
    }
    // `own` marks which login is one's own row.
    return TopTable::FromReply(ParseReply(xml + "</top>"), own, guard);
}

class TopWindowTest : public GuiTest {
protected:
    QTableView *grid() { return child<QTableView>(&window, "strngrd1"); }
    QString cell(int row, int column) { return grid()->model()->index(row, column).data().toString(); }
    int selectedRow()
    {
        const QModelIndexList rows = grid()->selectionModel()->selectedRows();
        // Returns -1 when nothing is selected.
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    void clickHeader(int column)
    {
        QHeaderView *header = grid()->horizontalHeader();
        // Clicks the middle of the section in header viewport coordinates, which
        // sectionViewportPosition uses.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Each test's window shares the context's guard with the tables it is filled with.
    TopWindow window{context->guard};
};

TEST_F(TopWindowTest, FitsItsColumnsAndShowsOnesOwnRowSelected)
{
    window.fillTop(tableOf(12, context->guard),
                   "Вы занимаете 8-ю из 12 позицию среди пользователей режима \"Обычный\"");
    window.show();
    EXPECT_EQ(window.windowTitle(), "ТОП");
    ASSERT_EQ(grid()->model()->rowCount(), 12);
    QStringList headers;
    for (int column = 0; column < 6; ++column)
        headers << grid()->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Позиция", "Логин пользователя", "Рекорд", "Ср. скорость", "% ошибок", "Пробег"}));
    EXPECT_EQ(cell(0, 1), "user_0");
    // Positions are 1-based, so user_7 at row 7 shows 8 and is the selected own row.
    EXPECT_EQ(cell(7, 0), "8");
    EXPECT_EQ(selectedRow(), 7);
    EXPECT_EQ(child<QLabel>(&window, "StaticText1")->text(),
              "Вы занимаете 8-ю из 12 позицию среди пользователей режима \"Обычный\"");

    int columns = 0;
    const QFontMetrics metrics(grid()->font());
    for (int column = 0; column < 6; ++column) {
        // Each column is wider than its header text plus 4 pixels.
        EXPECT_GT(grid()->columnWidth(column), metrics.horizontalAdvance(headers[column]) + 4) << column;
        columns += grid()->columnWidth(column);
    }
    // The grid is 29 pixels wider than its columns. Its height is 13 rows of 16 pixels (12 users
    // plus the header) plus 5, that is 213, and the window adds 70.
    EXPECT_EQ(grid()->width(), columns + 29);
    EXPECT_EQ(grid()->height(), 16 * 13 + 5);
    EXPECT_EQ(window.size(), QSize(columns + 29, 16 * 13 + 5 + 70));
    EXPECT_EQ(grid()->rowHeight(0), 16);
    saveScreenshot(window, "top_window");
}

TEST_F(TopWindowTest, ALongTopStopsAtItsHeightWithOnesOwnRowAtTheTop)
{
    window.fillTop(tableOf(200, context->guard, "user_150"), "Вы занимаете 151-ю из 200 позицию");
    window.show();
    // Two hundred rows would need 16 × 201 + 5 = 3221 pixels, so the grid stops at 500 and the
    // window at 570, with the own row scrolled to the top.
    EXPECT_EQ(grid()->height(), 500);
    EXPECT_EQ(window.height(), 570);
    EXPECT_EQ(selectedRow(), 150);
    EXPECT_EQ(grid()->rowAt(0), 150);
    saveScreenshot(window, "top_window_long");
}

TEST_F(TopWindowTest, NoOwnRowSelectsNothing)
{
    window.fillTop(tableOf(3, context->guard, "stranger"), "Вы занимаете 0-ю из 3 позицию");
    window.show();
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(TopWindowTest, HeaderClicksSortAndThePositionHeaderDoesNot)
{
    window.fillTop(tableOf(5, context->guard, "user_0"), QString()); // own row first: the first click descends
    window.show();
    // With five users the mileage runs from 1000 down to 996: the first click descends and the
    // second ascends.
    clickHeader(kMileageColumn);
    EXPECT_EQ(cell(0, kMileageColumn), "1000");
    clickHeader(kMileageColumn);
    EXPECT_EQ(cell(0, kMileageColumn), "996");
    // Positions are renumbered in the new order.
    EXPECT_EQ(cell(0, kPositionColumn), "1"); // renumbered
    clickHeader(kPositionColumn);
    // Clicking the position header leaves the order as it was.
    EXPECT_EQ(cell(0, kMileageColumn), "996");
    EXPECT_EQ(window.table().TopMark(), 1);
}

TEST_F(TopWindowTest, SearchSelectsTheHitOrHintsBriefly)
{
    window.fillTop(tableOf(200, context->guard), QString());
    window.show();
    QApplication::setActiveWindow(&window);
    auto *field = child<QLineEdit>(&window, "Edit1");
    field->setText("nobody");
    // Ctrl+F focuses the field and selects its text, so the typed keys replace "nobody".
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), "nobody");

    QTest::keyClicks(field, "user_42");
    // Return runs the search instead of closing the dialog, and the hit is both selected and
    // scrolled to the top.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(selectedRow(), 42);
    EXPECT_EQ(grid()->rowAt(0), 42);
    EXPECT_TRUE(window.isVisible()); // Enter searched, it did not close the window

    // Upper case finds nothing even though user_1 exists, so the search matches case.
    field->setText("USER_1");
    child<QPushButton>(&window, "SpeedButton1")->click();
    auto *hint = child<QLabel>(&window, "notFound");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "Не найдено");
    // The hint sits over the search field at 150 × 16 pixels, and a 500 ms timer hides it.
    EXPECT_EQ(hint->size(), QSize(150, 16));
    EXPECT_EQ(hint->pos(), field->pos());
    auto *timer = window.findChild<QTimer *>("notFoundTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    saveScreenshot(window, "top_window_not_found");
    // Emitting timeout directly hides the hint without waiting the interval.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(TopWindowTest, EscapeClosesAndEmptiesIt)
{
    window.fillTop(tableOf(5, context->guard), QString());
    window.show();
    child<QLineEdit>(&window, "Edit1")->setText("user_3");
    // Escape hides the window and empties the rows, the mark and the search field.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(window.table().TopMark(), 0);
    EXPECT_EQ(child<QLineEdit>(&window, "Edit1")->text(), "");
}

class TopFromMainWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Not the first run, whose repository window would open over the top
        // half a second after start-up on a slow machine.
        firstRun = false;
    }

    // Presses F7 and waits for the top to be shown; `inspect` looks at it, then
    // Escape closes it.
    bool pressF7(QWidget &main, const std::function<void(QDialog &)> &inspect = {})
    {
        bool shown = false;
        // The top appears only after the server replies, so a timer polls every 10 ms for Form13
        // to become the active modal widget, then stops.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *top = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!top || top->objectName() != "Form13")
                return;
            watch.stop();
            shown = true;
            if (inspect)
                inspect(*top);
            QTest::keyClick(top, Qt::Key_Escape);
        });
        watch.start();
        QApplication::setActiveWindow(&main);
        QTest::keyClick(&main, Qt::Key_F7);
        // Waiting keeps events flowing, which lets the polling timer see the dialog and close it.
        return QTest::qWaitFor([&] { return shown; }, 15000);
    }

    TesmiServer server;
};

TEST_F(TopFromMainWindowTest, F7PostsAndShowsTheTopWithOnesOwnRow)
{
    StoreLogin(*db, "racer_1");
    // Four regular results at 333 make racer_1 the single row, with 333 as the record.
    addResults(*db, kRegularMode, 4, "333");
    server.configure(*paths);
    auto main = startMainWindow();
    EXPECT_TRUE(child<QToolButton>(main.get(), "SpeedButton9")->isVisible());
    EXPECT_EQ(child<QToolButton>(main.get(), "SpeedButton9")->toolTip(),
              "ТОП (требуется подключение к Интернету) (F7)");
    const bool shown = pressF7(*main, [&](QDialog &top) {
        auto *grid = top.findChild<QTableView *>("strngrd1");
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "racer_1");
        EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "333");
        EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(top.findChild<QLabel *>("StaticText1")->text(),
                  "Вы занимаете 1-ю из 1 позицию среди пользователей режима \"Обычный\"");
    });
    EXPECT_TRUE(shown);
    // F7 sends exactly two requests to the server.
    EXPECT_EQ(server.accessLog().size(), 2);
}

TEST_F(TopFromMainWindowTest, TickedSwitchSendsNothing)
{
    StoreLogin(*db, "racer_1");
    server.configure(*paths);
    auto main = startMainWindow();
    // With the switch ticked, F7 shows the restriction message and the server receives no request.
    context->accessSwitch.setTicked(true);
    QApplication::setActiveWindow(main.get());
    QTest::keyClick(main.get(), Qt::Key_F7);
    EXPECT_EQ(fake.prompts.messages, QStringList{"Доступ программы в Интернет ограничен в настройках профиля!"});
    EXPECT_TRUE(server.accessLog().isEmpty());
}

} // namespace
