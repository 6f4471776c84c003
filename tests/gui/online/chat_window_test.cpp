/*
 * Exercises ChatWindow through its public calls and through child widgets found by object name,
 * with one fresh window per test. Most tests first call showConfirmed, which enters a login so the
 * message field, send button and people list are visible. A reply from sampleReply is fed through
 * ApplyChatReply or ChatPeopleItems, and the tests then check line text, character formats, pixel
 * colours in the people list, scroll position, field contents and emitted signals. Several tests
 * also save screenshots at fixed sizes.
 */
#include "online/ChatWindow.h"

#include "GuiFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

ChatReply sampleReply()
{
    ChatReply reply;
    const QList<std::pair<QString, QString>> said = {
        {"Kwentorbal", "Добро пожаловать! Правила чата — в профиле."},
        {"SYSTEM", "Anna вошла в чат"},
        {"Anna", "всем привет, кто на заезд?"},
        {"Palmer", "я, через минуту"},
        {"dimon", "Palmer, давай на Короткие тексты <b>жирно</b> &amp; №5 «кавычки» 😀"},
        {"Kate", "а я посмотрю"},
    };
    // Newest first.
    reply.messages.append({1364220299 + 100, "Palvo", "последнее слово"});
    // Walking said backwards keeps the list newest first, and each entry is 7 seconds after the
    // previous one; for example dimon, at i = 4, gets the base time plus 28.
    for (int i = int(said.size()) - 1; i >= 0; --i)
        reply.messages.append({1364220299 + i * 7, said[i].first, said[i].second});
    // The groups are mixed on purpose: the people-list test expects the moderator on row 3 and the
    // banned name on row 5, so the displayed order is not this order.
    reply.people = {{ChatGroup::Moderator, "Kwentorbal"}, {ChatGroup::Member, "Anna"},    {ChatGroup::Member, "dimon"},
                    {ChatGroup::Member, "Palmer"},        {ChatGroup::Banned, "spammer"}, {ChatGroup::Member, "Kate"}};
    return reply;
}

// Each accessor looks its widget up by object name on every call, so a test always gets the widget
// that is in the window at that moment.
class ChatWindowTest : public GuiTest {
protected:
    QLineEdit *loginField() { return child<QLineEdit>(&window, "Edit1"); }
    QLineEdit *messageField() { return child<QLineEdit>(&window, "Edit2"); }
    QPlainTextEdit *view() { return child<QPlainTextEdit>(&window, "chatik"); }
    QListWidget *people() { return child<QListWidget>(&window, "Userlist"); }
    QLabel *hint() { return child<QLabel>(&window, "hint"); }

    // Entering the login swaps the login field for the message field. The events are processed so
    // that layout and visibility have settled before a test checks them.
    void showConfirmed()
    {
        window.resize(600, 300);
        window.setOwnColour(0x1070C0);
        window.enterLogin("Palmer");
        window.show();
        QApplication::processEvents();
    }

    ChatWindow window;
};

TEST_F(ChatWindowTest, LooksRightWithMessagesAndPeople)
{
    showConfirmed();
    // The pair names the own login and colour, which decide the bold and coloured parts of
    // Palmer's lines and of mentions of Palmer.
    ApplyChatReply(window, sampleReply(), {"Palmer", 0x1070C0});
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), "Chat");
    // Seven lines: the six entries of said plus the newest "Palvo" message.
    EXPECT_EQ(window.lineCount(), 7);
    EXPECT_TRUE(child<QPushButton>(&window, "Button1")->isVisible());
    EXPECT_TRUE(child<QLabel>(&window, "color")->isVisible());
    EXPECT_FALSE(loginField()->isVisible());
    saveScreenshot(window, "chat_600x300");
    window.resize(900, 520);
    QApplication::processEvents();
    saveScreenshot(window, "chat_900x520");
}

TEST_F(ChatWindowTest, ServerTextIsShownLiterally)
{
    showConfirmed();
    ApplyChatReply(window, sampleReply(), {"Palmer", 0}); // the &amp; arrives decoded once, as "&amp;"
    const QString line = window.lineAt(4);
    EXPECT_TRUE(line.endsWith("<b>жирно</b> &amp; №5 «кавычки» 😀")) << line.toStdString();
    EXPECT_EQ(view()->toPlainText().count("<b>"), 1);
}

TEST_F(ChatWindowTest, LinesCarryTheirLooks)
{
    showConfirmed();
    ApplyChatReply(window, sampleReply(), {"Palmer", 0x1070C0});
    // QTextCursor::charFormat reports the format of the character just before the cursor, so
    // placing the cursor at position + 1 yields the format of the character at position.
    const auto formatAt = [this](int line, int position) {
        const QTextBlock block = view()->document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + position + 1);
        return cursor.charFormat();
    };
    const int nick = 22; // "[25.03.2013 18:04:59] " then "<"
    EXPECT_EQ(formatAt(0, 1).foreground().color(), QColor(0x80, 0x80, 0x80)) << "time grey";
    EXPECT_TRUE(formatAt(0, nick).fontUnderline()) << "the moderator underlined";
    // On the SYSTEM line, "<SYSTEM> " takes 9 characters, so nick + 12 falls inside the message
    // text "Anna …", which must be grey.
    EXPECT_EQ(formatAt(1, nick + 12).foreground().color(), QColor(0x80, 0x80, 0x80)) << "SYSTEM grey";
    EXPECT_EQ(formatAt(3, nick).foreground().color(), QColor(0x10, 0x70, 0xC0)) << "own colour";
    EXPECT_EQ(formatAt(3, nick).fontWeight(), QFont::Bold) << "own nick bold";
    EXPECT_EQ(formatAt(4, nick).foreground().color(), QColor(0, 0xFF, 0)) << "dimon lime";
    // On dimon's line, "<dimon> " takes 8 characters, so nick + 8 is the first letter of "Palmer,"
    // in the text, the own login being mentioned.
    EXPECT_EQ(formatAt(4, nick + 8).fontWeight(), QFont::Bold) << "own login mentioned";
}

TEST_F(ChatWindowTest, KeepsTheNewestTwoThousandLines)
{
    showConfirmed();
    QList<StyledChatLine> lines;
    for (int i = 0; i < kChatLineLimit + 150; ++i) {
        const QString text = QStringLiteral("[t] <a> %1").arg(i);
        // Each line gets one style entry running from 0 to the text's length, with its remaining
        // fields zero or false.
        lines.append({text, {{0, int(text.size()), 0, false, false}}});
    }
    window.appendLines(lines.mid(0, 1000));
    window.appendLines(lines.mid(1000));
    EXPECT_EQ(window.lineCount(), kChatLineLimit);
    EXPECT_EQ(window.lineAt(0), "[t] <a> 150");
    EXPECT_EQ(window.lineAt(kChatLineLimit - 1), QStringLiteral("[t] <a> %1").arg(kChatLineLimit + 149));
}

// Without focus, showEnd must scroll to the bottom. Once the view has focus and has been scrolled
// to the top, showEnd keeps the scroll position but still moves the caret to the end.
TEST_F(ChatWindowTest, NewLinesScrollToTheEndUnlessTheReaderHoldsTheView)
{
    showConfirmed();
    // The window is activated because setFocus only gives a widget focus when its window is
    // active, and the second half relies on hasFocus.
    QApplication::setActiveWindow(&window);
    const auto linesFrom = [](int first) {
        QList<StyledChatLine> lines;
        for (int i = first; i < first + 100; ++i) {
            const QString text = QStringLiteral("[t] <a> %1").arg(i);
            lines.append({text, {{0, int(text.size()), 0, false, false}}});
        }
        return lines;
    };
    QScrollBar *bar = view()->verticalScrollBar();
    window.appendLines(linesFrom(0));
    window.showEnd();
    // The first 100 lines must overflow the view; otherwise value equal to maximum would hold
    // trivially.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the newest line in sight";

    view()->setFocus();
    ASSERT_TRUE(view()->hasFocus());
    bar->setValue(0);
    window.appendLines(linesFrom(100));
    window.showEnd();
    EXPECT_EQ(bar->value(), 0) << "the reader's place is kept";
    // QTextDocument::characterCount includes the final paragraph separator, so count minus one is
    // the last caret position.
    EXPECT_EQ(view()->textCursor().position(), view()->document()->characterCount() - 1) << "the caret at the end";
}

// The window is never shown here, so adding and clearing lines must work on a hidden window as
// well.
TEST_F(ChatWindowTest, EmptyViewHasNoLinesAndClearingEmptiesIt)
{
    EXPECT_EQ(window.lineCount(), 0);
    window.appendLines({{"[x] <a> b", {{0, 9, 0, false, false}}}});
    EXPECT_EQ(window.lineCount(), 1);
    EXPECT_EQ(window.lineAt(0), "[x] <a> b");
    window.clearLines();
    EXPECT_EQ(window.lineCount(), 0);
}

TEST_F(ChatWindowTest, PeopleListDrawsTheThreeGroups)
{
    showConfirmed();
    window.showPeople(ChatPeopleItems(sampleReply().people));
    QApplication::processEvents();
    ASSERT_EQ(people()->count(), 6);
    // The names come back padded with trailing spaces: ten letters plus five spaces for the
    // moderator, seven plus three for the banned name.
    EXPECT_EQ(people()->item(3)->text(), "Kwentorbal     ");
    EXPECT_EQ(people()->item(5)->text(), "spammer   ");
    EXPECT_EQ(people()->visualItemRect(people()->item(0)).height(), 16);

    // The grab is in viewport coordinates, the same ones visualItemRect uses, so a row's rectangle
    // indexes the image directly.
    const QImage image = people()->viewport()->grab().toImage();
    // rowHas scans every pixel of the row and stops at the first one that satisfies the predicate.
    const auto rowHas = [&](int row, auto wanted) {
        const QRect rect = people()->visualItemRect(people()->item(row));
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (wanted(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    // The predicates test ranges instead of exact colours, so antialiased text and icon edges
    // still count.
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto gold = [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 60; };
    const auto grey = [](QColor c) {
        return c.red() == c.green() && c.green() == c.blue() && c.red() > 100 && c.red() < 180;
    };
    const auto dark = [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    EXPECT_TRUE(rowHas(3, red)) << "moderator red";
    EXPECT_TRUE(rowHas(3, gold)) << "with the star";
    EXPECT_FALSE(rowHas(3, [](QColor c) { return c == Qt::white; })) << "the star's white is transparent";
    EXPECT_TRUE(rowHas(5, grey)) << "banned grey";
    EXPECT_FALSE(rowHas(5, dark));
    EXPECT_TRUE(rowHas(0, dark)) << "member black";
    EXPECT_FALSE(rowHas(0, red));
    saveScreenshot(*people(), "chat_people");
}

// Passing an equal list a second time must leave the same item object in place, which shows the
// list is not rebuilt. A shorter list must still replace it.
TEST_F(ChatWindowTest, UnchangedPeopleKeepTheList)
{
    window.showPeople({"a", "b"});
    QListWidgetItem *first = people()->item(0);
    window.showPeople({"a", "b"});
    EXPECT_EQ(people()->item(0), first);
    window.showPeople({"a"});
    EXPECT_EQ(people()->count(), 1);
}

// Clicking the moderator's row puts "name, " in front of the text already typed, moves the caret
// to the end and leaves no row selected.
TEST_F(ChatWindowTest, ClickOnPersonAddressesThem)
{
    showConfirmed();
    window.showPeople(ChatPeopleItems(sampleReply().people));
    messageField()->setText("привет");
    const QRect row = people()->visualItemRect(people()->item(3));
    QTest::mouseClick(people()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(messageField()->text(), "Kwentorbal, привет");
    EXPECT_EQ(messageField()->cursorPosition(), messageField()->text().size());
    EXPECT_TRUE(people()->selectedItems().isEmpty());
}

// Covers the login filter: hyphen, space and the Cyrillic letter are refused, while letters,
// digits and underscore are kept.
TEST_F(ChatWindowTest, LoginEntryFiltersKeysAndHints)
{
    window.resize(600, 300);
    window.show();
    QSignalSpy confirmed(&window, &ChatWindow::loginConfirmed);
    EXPECT_TRUE(child<QLabel>(&window, "Label1")->isVisible());
    EXPECT_FALSE(messageField()->isVisible());
    QTest::keyClicks(loginField(), "ab- ");
    // The key event carries its text directly, so the window's filter sees a non-Latin character
    // just as it would from a real keyboard.
    QTest::sendKeyEvent(QTest::Click, loginField(), Qt::Key(0x0416), QStringLiteral("ж"), Qt::NoModifier);
    QTest::keyClicks(loginField(), "c_1");
    EXPECT_EQ(loginField()->text(), "abc_1");
    QTest::keyClicks(loginField(), "defghijklmnopq");
    // Five kept characters plus fourteen letters make 19, the longest login the field takes.
    EXPECT_EQ(loginField()->text().size(), 19);
    EXPECT_FALSE(hint()->isVisible());
    QTest::keyClick(loginField(), Qt::Key_Z);
    // The twentieth character is refused and the too-long hint appears instead.
    EXPECT_EQ(loginField()->text().size(), 19);
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_EQ(hint()->text(), "слишком длинный логин");
    saveScreenshot(window, "chat_login_too_long");
    window.hideHint();
    EXPECT_FALSE(hint()->isVisible());
    QTest::keyClick(loginField(), Qt::Key_Backspace);
    EXPECT_EQ(loginField()->text().size(), 18);

    // A two-letter login is refused on Return with the too-short hint and no signal. Three letters
    // confirmed with Button2 emit loginConfirmed once with that text.
    loginField()->setText("ab");
    QTest::keyClick(loginField(), Qt::Key_Return);
    EXPECT_EQ(hint()->text(), "слишком короткий логин");
    EXPECT_TRUE(confirmed.isEmpty());

    loginField()->setText("abc");
    QTest::mouseClick(child<QPushButton>(&window, "Button2"), Qt::LeftButton);
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed.front().front().toString(), "abc");
    EXPECT_FALSE(loginField()->isVisible());
    EXPECT_TRUE(messageField()->isVisible());
}

// An empty login is dropped silently: no signal, no hint, and the login field stays up.
TEST_F(ChatWindowTest, EmptyLoginIsIgnored)
{
    window.show();
    QSignalSpy confirmed(&window, &ChatWindow::loginConfirmed);
    window.enterLogin("");
    EXPECT_TRUE(confirmed.isEmpty());
    EXPECT_FALSE(hint()->isVisible());
    EXPECT_TRUE(loginField()->isVisible());
}

TEST_F(ChatWindowTest, EnterPostsAndLeavesALeadingSpace)
{
    showConfirmed();
    QStringList posted;
    // As the session does with a message it sends.
    QObject::connect(&window, &ChatWindow::messageEntered, [&](const QString &text) {
        posted << text;
        window.clearMessageField();
    });
    messageField()->insert("привет");
    QTest::keyClick(messageField(), Qt::Key_Return);
    EXPECT_EQ(posted, QStringList{"привет"});
    // Return leaves a single space in the field after the handler clears it, so the next message
    // starts with that space.
    EXPECT_EQ(messageField()->text(), " ");
    messageField()->insert("ещё");
    QTest::mouseClick(child<QPushButton>(&window, "Button1"), Qt::LeftButton);
    EXPECT_EQ(posted.last(), " ещё");
    // Sending with the button leaves the field empty, unlike Return.
    EXPECT_EQ(messageField()->text(), "");
}

TEST_F(ChatWindowTest, CtrlBackspaceDeletesTheLastWord)
{
    showConfirmed();
    QTest::keyClicks(messageField(), "hello, world");
    QTest::keyClick(messageField(), Qt::Key_Backspace, Qt::ControlModifier);
    // With "hello, world" only the word goes and the comma and space stay. With "hello, w" the
    // deletion reaches back over the comma and space as well.
    EXPECT_EQ(messageField()->text(), "hello, ");
    QTest::keyClicks(messageField(), "w");
    QTest::keyClick(messageField(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(messageField()->text(), "hello");
    QTest::keyClick(messageField(), Qt::Key_Backspace);
    EXPECT_EQ(messageField()->text(), "hell");
}

TEST_F(ChatWindowTest, BusyHintIsWideAndGoesAway)
{
    showConfirmed();
    window.showBusyHint();
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_EQ(hint()->text(), "Сервер занят, отправьте сообщение через пару секунд");
    // The hint must be at least 350 by 16 and wide enough for the full text. It sits on the
    // message field's top-left corner in window coordinates.
    EXPECT_GE(hint()->width(), 350);
    EXPECT_GE(hint()->height(), 16);
    EXPECT_GE(hint()->width(), hint()->fontMetrics().horizontalAdvance(hint()->text())) << "the whole text shows";
    EXPECT_EQ(hint()->pos(), messageField()->mapTo(&window, QPoint(0, 0)));
    saveScreenshot(window, "chat_busy_hint");
    window.hideHint();
    EXPECT_FALSE(hint()->isVisible());
}

// Changing window flags hides a Qt widget, so the last check makes sure the window is shown again
// after the box is clicked.
TEST_F(ChatWindowTest, StayOnTopFollowsTheBox)
{
    showConfirmed();
    window.setStayOnTop(true);
    auto *box = child<QCheckBox>(&window, "CheckBox1");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    box->click();
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ChatWindowTest, ClosingReportsIt)
{
    showConfirmed();
    QSignalSpy closed(&window, &ChatWindow::closed);
    window.close();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
