/*
 * Exercises ChatController through the main window: the chat window, made only on first use, the
 * ChatOpen box that shows, hides and polls it, the "inet" setting that refuses it, and the
 * placement kept in the database. SetUp gives each test a login and "inet" at "0". The helpers
 * reach the controller and its window, and calling chat() or polling() makes that window if it is
 * absent, so tests that expect no window avoid them. busyRoom and
 * expectNothingClippedOrOverlapping check the layout with a crowded room at several sizes, saving
 * screenshots.
 */
#include "online/ChatController.h"

#include "app/ClickableLabel.h"
#include "app/MainWindow.h"
#include "app/Style.h"
#include "app/TopBar.h"
#include "online/Chat.h"
#include "online/ChatService.h"
#include "online/ChatWindow.h"
#include "online/ServiceAccess.h"
#include "storage/Settings.h"

#include "GuiFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

class ChatControllerTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Set before the window starts, since the fixture reads it at start-up.
        firstRun = false; // its repository window would open over the chat on a slow machine
        ApplyStyle(*qApp);
        // racer_1 is the login the service identity is expected to carry unless a test clears it.
        SetSetting(*db, "login", "racer_1");
        // With "0" ticking opens the chat; tests that store "1" expect kInternetRestrictedMessage
        // and no window.
        SetSetting(*db, "inet", "0");
    }

    void start() { window = startMainWindow(); }
    ChatController &controller() { return *window->findChild<ChatController *>(); }
    // controller().window() makes the chat window on its first call, so this helper and polling()
    // both have that effect.
    ChatWindow &chat() { return controller().window(); }
    QCheckBox *chatOpen() { return child<QCheckBox>(window.get(), "ChatOpen"); }
    // Polling is read as whether the window's Timer1 is running.
    bool polling() { return child<QTimer>(&chat(), "Timer1")->isActive(); }

    std::unique_ptr<MainWindow> window;
};

TEST_F(ChatControllerTest, MadeOnFirstUseWithItsPlaceColourAndLogin)
{
    // The fields, as the assertions read them, are top 120, left 80, height 420, width 600 and
    // then the own colour, so the window lands at (80, 120).
    SaveChatPlacement(*db, {120, 80, 420, 600, 0x1070C0});
    // The width comes from the "_chat" mode's "date" value, 640, not from the placement's 600, as
    // the size check below shows.
    SetModeSettings(*db, QStringLiteral("_chat"), {{QStringLiteral("date"), QStringLiteral("640")}});
    start();
    // Checked before any helper touches chat(), which would make the window.
    EXPECT_EQ(window->findChild<ChatWindow *>(), nullptr) << "not made at start-up";
    EXPECT_FALSE(chat().isVisible());
    EXPECT_FALSE(polling());
    EXPECT_EQ(chat().pos(), QPoint(80, 120));
    EXPECT_EQ(chat().size(), QSize(640, 420));
    EXPECT_EQ(controller().service().identity().ownColour, 0x1070C0u);
    EXPECT_EQ(controller().service().identity().login, "racer_1");
    // Edit1, the login entry, is hidden because a login is stored; Edit2 is the message field.
    EXPECT_FALSE(child<QLineEdit>(&chat(), "Edit1")->isVisibleTo(&chat())) << "the login is confirmed";
    EXPECT_TRUE(child<QLineEdit>(&chat(), "Edit2")->isVisibleTo(&chat()));
    EXPECT_TRUE(child<QCheckBox>(&chat(), "CheckBox1")->isChecked());
    EXPECT_TRUE(chat().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(chat().parentWidget(), window.get()) << "it belongs to the main window";

    // The main window at 1024x650 must still show the ChatOpen box with its caption.
    window->resize(1024, 650);
    EXPECT_EQ(chatOpen()->text(), "Чат");
    EXPECT_TRUE(chatOpen()->isVisible());
    saveScreenshot(*window, "main_window_chat_switch_1024x650");
}

// A busy room as the server gives it: every kind of login, Cyrillic and long
// lines, and more people than the list shows at once.
ChatReply busyRoom(int round)
{
    ChatReply reply;
    const QList<std::pair<QString, QString>> said = {
        {"Kwentorbal", "Добро пожаловать! Правила чата — в профиле, читайте их перед первым сообщением."},
        {"SYSTEM", "Anna вошла в чат"},
        {"anna_1", "всем привет, кто на заезд в «Обычном»?"},
        {"racer_1", "я, через минуту"},
        {"Palvo", "Не забудьте про ТОП: результат отправляется кнопкой в окне режима."},
        {"dimon", "ДлинноеСловоБезПробеловКотороеНикакНеПереносится_ДлинноеСловоБезПробеловКотороеНикакНеПереносится"},
        {"spammer", "купите слона"},
        {"kate_the_great_1", "Съешь же ещё этих мягких французских булок, да выпей чаю. " + QString(3, u'Ё')
                                 + " Съешь же ещё этих мягких французских булок, да выпей чаю."},
    };
    // Lines are appended last to first, i from 7 down to 0. Times rise by 7 per line and by 100
    // per round, so each round's times are later than the round before; four rounds give 32 lines.
    for (int i = int(said.size()) - 1; i >= 0; --i)
        reply.messages.append({1364220299 + round * 100 + i * 7, said[i].first, said[i].second});
    // Four named people plus forty racer_N logins, 44 in all, more than the list shows at once.
    reply.people = {{ChatGroup::Moderator, "Kwentorbal"},
                    {ChatGroup::Banned, "spammer"},
                    {ChatGroup::Member, "kate_the_great_1"},
                    {ChatGroup::Member, "x" + QString(18, 'W')}};
    for (int i = 0; i < 40; ++i)
        reply.people.append({ChatGroup::Member, QStringLiteral("racer_%1").arg(i)});
    return reply;
}

// The shown controls of a window: each wholly inside it, showing its whole
// text, and none over another (the hint, which shows over the field it
// speaks of, aside).
void expectNothingClippedOrOverlapping(QWidget &window, const std::string &state)
{
    // Pending layout and resize events are handled first, so geometries are final before they are
    // measured.
    QApplication::processEvents();
    QList<QWidget *> controls;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // Only labels, buttons, line edits and scroll areas count; layout containers would overlap
        // their contents.
        const bool control = qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)
                             || qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractScrollArea *>(widget);
        if (control && widget->isVisibleTo(&window) && widget->objectName() != "hint")
            controls.append(widget);
    }
    const QRect inside = window.rect();
    for (QWidget *control : controls) {
        const std::string name = state + ": " + control->objectName().toStdString();
        // Each control's rectangle is taken in the window's coordinates, so children of different
        // parents can be compared.
        const QRect shown(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(inside.contains(shown)) << name;
        const auto *label = qobject_cast<QLabel *>(control);
        // A wrapped label is checked for height at its width; other labels and buttons for the
        // width of their one line.
        if (label && label->wordWrap()) {
            EXPECT_GE(control->height(), label->heightForWidth(control->width())) << name << ": every line shows";
        } else if (label || qobject_cast<QAbstractButton *>(control)) {
            EXPECT_GE(control->width(), control->sizeHint().width()) << name << ": the whole text shows";
        }
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
        if (qobject_cast<QLineEdit *>(control)) {
            // A line edit needs twelve average characters of width, so at 7 px a character it must
            // be at least 84 px wide.
            EXPECT_GE(control->width(), control->fontMetrics().averageCharWidth() * 12) << name << ": room to type";
        }
        for (QWidget *other : controls) {
            // Pairs where one contains the other are skipped, since a child always lies over its
            // parent.
            if (other != control && !control->isAncestorOf(other) && !other->isAncestorOf(control)) {
                EXPECT_FALSE(shown.intersects(QRect(other->mapTo(&window, QPoint(0, 0)), other->size())))
                    << name << " over " << other->objectName().toStdString();
            }
        }
    }
}

TEST_F(ChatControllerTest, ABusyRoomShowsWhole)
{
    start();
    ChatWindow &view = chat();
    for (int round = 0; round < 4; ++round)
        ApplyChatReply(view, busyRoom(round), {"racer_1", 0x1070C0});
    // The trouble label is shown so that it takes its place in the layout being checked.
    view.showServerTrouble(kChatServerTrouble);
    view.show();
    struct Size {
        const char *what;
        QSize size;
    } sizes[] = {
        {"as it first opens", QSize(600, 300)},
        {"at its smallest", view.minimumSizeHint().expandedTo(view.minimumSize())},
        {"large", QSize(900, 520)},
    };
    for (const Size &size : sizes) {
        view.resize(size.size);
        expectNothingClippedOrOverlapping(view, size.what);
        saveScreenshot(view, QStringLiteral("chat_busy_room_%1x%2").arg(view.width()).arg(view.height()));
    }
    view.resize(600, 300);
    saveScreenshot(view, "chat_busy_room");

    // The longest login ends in "…" inside the list, which never scrolls sideways.
    auto *people = child<QListWidget>(&view, "Userlist");
    EXPECT_FALSE(people->horizontalScrollBar()->isVisible());
    const QString longLogin = "x" + QString(18, 'W');
    // The row is found by its start, since its text may not equal the login; the tooltip must hold
    // it whole.
    QListWidgetItem *longest = people->findItems(longLogin, Qt::MatchStartsWith).value(0);
    ASSERT_NE(longest, nullptr);
    EXPECT_EQ(longest->toolTip(), longLogin);
    people->scrollToItem(longest);
    const QImage rows = people->viewport()->grab().toImage();
    const QRect row = people->visualItemRect(longest);
    // A pixel with lightness below 100 in the row's band counts as ink.
    const auto dark = [&rows, &row](int fromX, int toX) {
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = fromX; x < toX; ++x)
                if (rows.pixelColor(x, y).lightness() < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(dark(0, rows.width())) << "the login is drawn";
    // The last three columns of the row must stay clear, so the shortened login ends inside the
    // list.
    EXPECT_FALSE(dark(rows.width() - 3, rows.width())) << "and ends before the list's edge";
    // An empty text hides the trouble label, and the layout is checked again without it.
    view.showServerTrouble(QString());
    expectNothingClippedOrOverlapping(view, "without trouble");
    saveScreenshot(view, "chat_busy_room_no_trouble");

    // The login entry of a program without a login, at the smallest size.
    ChatWindow entry(window.get());
    // The login entry is checked at its own smallest size, then shot at the first-open size.
    entry.resize(entry.minimumSizeHint().expandedTo(entry.minimumSize()));
    entry.show();
    expectNothingClippedOrOverlapping(entry, "login entry");
    entry.resize(600, 300);
    saveScreenshot(entry, "chat_login_entry");
}

// The main window at its smallest on two screens, the chat where it opens.
TEST_F(ChatControllerTest, BesideTheSmallestMainWindowOnTwoScreens)
{
    start();
    window->resize(1024, 650);
    window->move(0, 0);
    for (int round = 0; round < 4; ++round)
        ApplyChatReply(chat(), busyRoom(round), {"racer_1", 0x1070C0});
    chat().show();
    QApplication::processEvents();
    // Both screens are wider and taller than the 1024x650 main window, which sits at the origin.
    for (const QSize screen : {QSize(1366, 768), QSize(1024, 700)}) {
        // ChatWindowPlace receives the screen rectangle and both frame geometries and returns
        // where the chat goes; it is applied as is.
        const QRect place =
            ChatWindowPlace(QRect(QPoint(0, 0), screen), window->frameGeometry(), chat().frameGeometry());
        chat().setGeometry(place);
        expectNothingClippedOrOverlapping(chat(), "on a screen of " + std::to_string(screen.width()));
        // The two windows are drawn onto a black image the size of the screen at their own
        // positions, one picture of what a user would see.
        QImage shot(screen, QImage::Format_RGB32);
        shot.fill(Qt::black);
        QPainter painter(&shot);
        painter.drawPixmap(window->pos(), window->grab());
        painter.drawPixmap(place.topLeft(), chat().grab());
        painter.end();
        // TESMI_SCREENSHOT_DIR is a string literal joined with the file name at compile time.
        shot.save(QStringLiteral(TESMI_SCREENSHOT_DIR "/chat_beside_1024x650_on_%1x%2.png")
                      .arg(screen.width())
                      .arg(screen.height()));
    }
}

TEST_F(ChatControllerTest, LoginGivenAfterStartUpIsTheChats)
{
    // An empty login makes the chat show its own login entry, Edit1.
    SetSetting(*db, "login", "");
    start();
    EXPECT_TRUE(child<QLineEdit>(&chat(), "Edit1")->isVisibleTo(&chat())) << "no login yet: the chat asks";
    // The queued answer is consumed by the prompt that the label click opens, giving the program
    // the login racer_2.
    fake.prompts.textAnswers = {QStringLiteral("racer_2")};
    emit window->findChild<TopBar *>()->usernameLabel()->clicked(); // "Войти"
    chatOpen()->click();
    EXPECT_FALSE(child<QLineEdit>(&chat(), "Edit1")->isVisibleTo(&chat())) << "not asked again";
    EXPECT_TRUE(child<QLineEdit>(&chat(), "Edit2")->isVisibleTo(&chat()));
    EXPECT_EQ(controller().service().identity().login, "racer_2");
}

TEST_F(ChatControllerTest, OpensBesideTheMainWindowWhollyOnTheScreen)
{
    start();
    window->move(0, 0);
    window->resize(1024, 650);
    window->show();
    chatOpen()->click();
    const QRect screen = window->screen()->availableGeometry();
    // The chat's frame, caption included, must lie inside the screen's available area, not merely
    // its client area.
    EXPECT_TRUE(screen.contains(chat().frameGeometry())) << "caption and frame in sight";
    // The place must match what ChatWindowPlace computes for the same screen and frames.
    EXPECT_EQ(chat().frameGeometry(), ChatWindowPlace(screen, window->frameGeometry(), chat().frameGeometry()))
        << "where the placing rule puts it";
}

TEST_F(ChatControllerTest, AccessSwitchTickedSaysWhyAndUnticks)
{
    SetSetting(*db, "inet", "1");
    start();
    chatOpen()->click();
    // Exactly one message, the restriction one, and the box goes back to unticked.
    EXPECT_EQ(fake.prompts.messages, QStringList{kInternetRestrictedMessage});
    EXPECT_FALSE(chatOpen()->isChecked());
    EXPECT_FALSE(chat().isVisible());
    EXPECT_FALSE(polling());
}

TEST_F(ChatControllerTest, TickingShowsAndPollsUntickingHides)
{
    start();
    chatOpen()->click();
    EXPECT_TRUE(chat().isVisible());
    EXPECT_TRUE(polling());
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
    chatOpen()->click();
    EXPECT_FALSE(chat().isVisible());
    EXPECT_FALSE(polling());
}

TEST_F(ChatControllerTest, ClosingUnticksAndSavesAllButTheWidth)
{
    start();
    chatOpen()->click();
    chat().move(200, 150);
    // The window is moved and resized before closing, so every saved field has a value that can be
    // told apart.
    chat().resize(700, 380);
    chat().close();
    EXPECT_FALSE(chatOpen()->isChecked());
    EXPECT_FALSE(polling());
    const ChatPlacement saved = LoadChatPlacement(*db);
    EXPECT_EQ(saved.top, 150);
    EXPECT_EQ(saved.left, 200);
    EXPECT_EQ(saved.height, 380);
    // The resize to 700 is not kept; 600 is read back.
    EXPECT_EQ(saved.width, 600) << "the width is never saved";
}

TEST_F(ChatControllerTest, TickedFirstItOpensWithTheSavedPlaceAndTheLaterLogin)
{
    // Top 140, left 90, height 430, width 600, then the own colour.
    SaveChatPlacement(*db, {140, 90, 430, 600, 0x1070C0});
    SetSetting(*db, "login", "");
    start();
    fake.prompts.textAnswers = {QStringLiteral("racer_3")};
    // The login is given while no chat window exists, and the window made later must still receive
    // it.
    emit window->findChild<TopBar *>()->usernameLabel()->clicked(); // "Войти" before the chat was ever made
    chatOpen()->click();
    EXPECT_TRUE(chat().isVisible());
    EXPECT_TRUE(polling());
    EXPECT_EQ(chat().height(), 430);
    EXPECT_EQ(controller().service().identity().ownColour, 0x1070C0u);
    EXPECT_EQ(controller().service().identity().login, "racer_3");
    EXPECT_FALSE(child<QLineEdit>(&chat(), "Edit1")->isVisibleTo(&chat())) << "the login is known";
}

TEST_F(ChatControllerTest, RefusedTickMakesNoWindow)
{
    SetSetting(*db, "inet", "1");
    start();
    chatOpen()->click();
    EXPECT_FALSE(chatOpen()->isChecked());
    // The box is never ticked here, and no helper calls chat(), so any window found would have
    // been made by the refused tick.
    EXPECT_EQ(window->findChild<ChatWindow *>(), nullptr);
}

TEST_F(ChatControllerTest, EndingTheProgramSavesThePlace)
{
    start();
    chat().move(30, 40);
    // Destroying the main window is what stores the chat's position, read back below.
    window.reset();
    EXPECT_EQ(LoadChatPlacement(*db).top, 40);
    EXPECT_EQ(LoadChatPlacement(*db).left, 30);
}

} // namespace
