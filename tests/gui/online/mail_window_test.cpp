/*
 * Drives a MailWindow on its own, with no server: letters are handed straight to showLetters and
 * showLetter. The tests check the named labels each entry creates, their positions, fonts and
 * envelopes, and which folder and index each click emits. They also cover wheel scrolling, entries
 * made only as they scroll into view, the letter view over the whole window, and when the compose
 * tab is emptied. inboxLetters supplies the sample letters, and some tests save screenshots.
 */
#include "online/MailWindow.h"

#include "online/ServiceConventions.h"

#include "app/ClickableLabel.h"

#include "GuiFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// Letter i gets id 100+i, and Kwentorbal as sender when i is a multiple of 3, otherwise racer_i.
// Its subject is a challenge for i = 0 and "Тема i" otherwise. All letters share one long text,
// have time 1364220299+i, and only i = 0 and 1 are unread. With three letters, entries 1 and 2 are
// unread and entry 3 is read.
QList<MailLetter> inboxLetters(int count)
{
    QList<MailLetter> letters;
    for (int i = 0; i < count; ++i)
        letters.append({QString::number(100 + i), i % 3 == 0 ? "Kwentorbal" : "racer_" + QString::number(i),
                        i == 0 ? "Вызов на «Обычный» №" + QString::number(i) : "Тема " + QString::number(i),
                        "Привет! Давай наперегонки в режиме Обычный, кто быстрее наберёт сто текстов?", 1364220299 + i,
                        i < 2});
    return letters;
}

class MailWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Each test gets a new window built on the fixture's cars.
        mail = std::make_unique<MailWindow>(cars);
    }

    // Laid out as a shown window is, then saved.
    static void look(QWidget &window, const QString &name)
    {
        // Processing events first lets the window lay itself out, as a shown window would, before
        // the screenshot is saved.
        QApplication::processEvents();
        saveScreenshot(window, name);
    }

    // This looks up a label of the mail window by object name.
    QLabel *part(const QString &name) { return child<QLabel>(mail.get(), name); }

    std::unique_ptr<MailWindow> mail;
};

TEST_F(MailWindowTest, EntriesAreLaidOutByNameAndNumber)
{
    mail->showLetters(MailFolder::Inbox, inboxLetters(3));
    mail->show();

    // Entry k stands 50 pixels below entry k - 1.
    for (int k = 1; k <= 3; ++k) {
        // Entry names are 1-based, so entry k shows letter k-1 of the list.
        const QString n = QString::number(k);
        QLabel *icon = part("inputnmail" + n);
        QLabel *from = part("inputfrom" + n);
        QLabel *time = part("inputtime" + n);
        QLabel *remove = part("inputdel" + n);
        QLabel *subject = part("inputtheme" + n);
        QLabel *preview = part("inputtext" + n);
        ASSERT_TRUE(icon && from && time && remove && subject && preview);
        // For k = 1, the icon and sender sit at y 34 and the subject at y 50. Each later entry is
        // 50 pixels lower.
        EXPECT_EQ(icon->geometry(), QRect(0, 50 * k - 16, 32, 32));
        EXPECT_EQ(from->pos(), QPoint(40, 50 * k - 16));
        // The time starts 50 pixels right of the sender label's width, and the delete label starts
        // 20 pixels past the end of the time.
        EXPECT_EQ(time->pos(), QPoint(from->width() + 50, 50 * k - 13));
        EXPECT_EQ(remove->pos(), QPoint(time->x() + time->width() + 20, 50 * k - 14));
        EXPECT_EQ(subject->pos(), QPoint(40, 50 * k));
        EXPECT_EQ(preview->pos(), QPoint(subject->width() + 40, 50 * k));
        for (QLabel *label : {from, time, remove, subject, preview})
            EXPECT_EQ(label->height(), 14) << label->objectName().toStdString();
        for (QLabel *clickable : {icon, from, remove, subject})
            EXPECT_EQ(clickable->cursor().shape(), Qt::PointingHandCursor) << clickable->objectName().toStdString();
        EXPECT_EQ(from->toolTip(), "Ответить");
        EXPECT_TRUE(from->font().underline());
        EXPECT_EQ(remove->text(), "Удалить");
    }
    EXPECT_EQ(part("inputfrom1")->text(), "Kwentorbal");
    EXPECT_EQ(part("inputtime1")->text(), ServerTimeText(1364220299));
    // The long text is cut to its first 40 characters, with " - " in front and "..." after.
    EXPECT_EQ(part("inputtext1")->text(), " - Привет! Давай наперегонки в режиме Обычн...");
    // Unread letters: bold subject and the unread envelope.
    EXPECT_TRUE(part("inputtheme1")->font().bold());
    EXPECT_TRUE(part("inputtheme2")->font().bold());
    EXPECT_FALSE(part("inputtheme3")->font().bold());
    // Entries 1 and 2 are unread and share one envelope; read entry 3 shows a different one.
    EXPECT_EQ(part("inputnmail1")->pixmap().toImage(), part("inputnmail2")->pixmap().toImage());
    EXPECT_NE(part("inputnmail1")->pixmap().toImage(), part("inputnmail3")->pixmap().toImage());
    EXPECT_EQ(part("inputnmail1")->pixmap().size(), QSize(32, 32));
    look(*mail, "mail_inbox");
}

TEST_F(MailWindowTest, SentFolderNamesItsPartsApartAndShowsTheSentEnvelope)
{
    mail->showLetters(MailFolder::Inbox, inboxLetters(2));
    QList<MailLetter> sent = inboxLetters(2);
    for (MailLetter &letter : sent)
        letter.unread = false;
    mail->showLetters(MailFolder::Sent, sent);
    // Sent entries use the out prefix, and outmail rather than inputnmail for the icon.
    for (const char *name : {"outmail1", "outfrom2", "outtime2", "outdel1", "outtheme2", "outtext1"})
        EXPECT_TRUE(part(name)) << name;
    // Both inbox letters here are unread, so the sent envelope differs from the unread inbox
    // envelope.
    EXPECT_NE(part("outmail1")->pixmap().toImage(), part("inputnmail1")->pixmap().toImage());
    EXPECT_NE(part("outmail1")->pixmap().toImage(), part("inputnmail2")->pixmap().toImage());
    // Filling one folder anew leaves the other alone and drops its own old entries.
    mail->showLetters(MailFolder::Sent, sent.mid(0, 1));
    // outtheme2 is gone after the one-letter refill, while the inbox's second entry is still
    // there.
    EXPECT_FALSE(mail->findChild<QLabel *>("outtheme2"));
    EXPECT_TRUE(mail->findChild<QLabel *>("inputtheme2"));
}

TEST_F(MailWindowTest, TextsFromTheServerAreNeverReadAsMarkup)
{
    QList<MailLetter> letters = inboxLetters(1);
    // A login and subject that look like markup must stay literal text, so every server-given
    // label is plain text.
    letters[0].login = "<b>x</b>";
    letters[0].subject = "<img src=x>";
    mail->showLetters(MailFolder::Inbox, letters);
    for (const char *name : {"inputfrom1", "inputtheme1", "inputtext1"})
        EXPECT_EQ(part(name)->textFormat(), Qt::PlainText) << name;
    mail->showLetter(MailFolder::Inbox, letters[0]);
    EXPECT_EQ(part("lblthememail")->textFormat(), Qt::PlainText);
}

TEST_F(MailWindowTest, ClicksNameTheirEntry)
{
    mail->showLetters(MailFolder::Inbox, inboxLetters(3));
    mail->showLetters(MailFolder::Sent, inboxLetters(2));
    mail->show();
    QSignalSpy open(mail.get(), &MailWindow::openClicked);
    QSignalSpy reply(mail.get(), &MailWindow::replyClicked);
    QSignalSpy remove(mail.get(), &MailWindow::deleteClicked);
    // Clicks on subject 2, icon 3, sender 1 and outdel2 give index 1 to open, index 2 to open,
    // index 0 to reply, and index 1 of Sent to delete. Each index is the entry number minus one.
    QTest::mouseClick(part("inputtheme2"), Qt::LeftButton);
    QTest::mouseClick(part("inputnmail3"), Qt::LeftButton);
    QTest::mouseClick(part("inputfrom1"), Qt::LeftButton);
    QTest::mouseClick(part("outdel2"), Qt::LeftButton);
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open.at(0).at(1).toInt(), 1);
    EXPECT_EQ(open.at(1).at(1).toInt(), 2);
    ASSERT_EQ(reply.size(), 1);
    EXPECT_EQ(reply.at(0).at(1).toInt(), 0);
    ASSERT_EQ(remove.size(), 1);
    EXPECT_EQ(remove.at(0).at(0).value<MailFolder>(), MailFolder::Sent);
    EXPECT_EQ(remove.at(0).at(1).toInt(), 1);
}

TEST_F(MailWindowTest, TheWheelScrollsTwentyPixelsANotch)
{
    // A fixed size makes forty entries overflow the box, so the scroll bar has room to move.
    mail->resize(620, 480);
    mail->showLetters(MailFolder::Inbox, inboxLetters(40));
    mail->show();
    auto *box = child<QScrollArea>(mail.get(), "inputbox");
    QScrollBar *bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    const auto wheel = [&](int notches) {
        // One notch is an angle delta of 120; a positive value scrolls up.
        QWheelEvent event(QPointF(50, 50), box->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &event);
    };
    wheel(1);
    EXPECT_EQ(bar->value(), 0) << "nothing above the top";
    wheel(-3);
    // Three notches down from 0 give 60, or 20 pixels each, and one notch up then gives 40.
    EXPECT_EQ(bar->value(), 60);
    wheel(1);
    EXPECT_EQ(bar->value(), 40);
    // Entries further down are made as they come into view.
    EXPECT_FALSE(mail->findChild<QLabel *>("inputtheme40"));
    // Jumping to the bottom makes entry 40 exist and be visible; it shows "Тема 39", the last
    // letter.
    bar->setValue(bar->maximum());
    EXPECT_EQ(part("inputtheme40")->text(), "Тема 39");
    EXPECT_TRUE(part("inputtheme40")->isVisible());
    wheel(-1);
    EXPECT_EQ(bar->value(), bar->maximum()) << "nothing below the bottom";
    // A refill keeps the place the user scrolled to.
    bar->setValue(200);
    mail->showLetters(MailFolder::Inbox, inboxLetters(40));
    // Refilling the folder keeps the scroll position at 200 instead of returning to the top.
    EXPECT_EQ(box->verticalScrollBar()->value(), 200);
}

TEST_F(MailWindowTest, LetterViewCoversTheWindow)
{
    const MailLetter letter = inboxLetters(1).front();
    mail->show();
    mail->showLetter(MailFolder::Inbox, letter);
    // RzPanel1 is the letter view; its geometry must equal the window's whole rectangle.
    QWidget *view = child<QWidget>(mail.get(), "RzPanel1");
    EXPECT_TRUE(mail->letterOpen());
    EXPECT_EQ(view->geometry(), mail->rect());
    EXPECT_EQ(part("lbltimemail")->text(), "Дата получения: " + ServerTimeText(1364220299));
    EXPECT_EQ(part("lblfrommail")->text(), "Отправитель: Kwentorbal");
    EXPECT_EQ(part("lblthememail")->text(), letter.subject);
    EXPECT_EQ(child<QPlainTextEdit>(mail.get(), "textmailopen")->toPlainText(), letter.text);
    EXPECT_TRUE(child<QPlainTextEdit>(mail.get(), "textmailopen")->isReadOnly());
    EXPECT_TRUE(part("lblthememail")->font().bold());
    look(*mail, "mail_letter");

    // For a sent letter, the same label names the recipient instead of the sender.
    mail->showLetter(MailFolder::Sent, letter);
    EXPECT_EQ(part("lblfrommail")->text(), "Получатель: Kwentorbal");
    mail->closeLetter();
    EXPECT_FALSE(mail->letterOpen());
}

TEST_F(MailWindowTest, OnlyATabPickedByHandEmptiesTheComposeFields)
{
    mail->show();
    auto *tabs = child<QTabWidget>(mail.get(), "PageControl1");
    mail->startLetter("anna", "Re: Вызов");
    // startLetter switches to the compose tab at index 2 and focuses the text field.
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(mail->focusWidget(), child<QPlainTextEdit>(mail.get(), "sendtext")) << "the reply is typed at once";
    child<QPlainTextEdit>(mail.get(), "sendtext")->setPlainText("Принимаю!");
    EXPECT_EQ(mail->recipient(), "anna");
    EXPECT_EQ(mail->subject(), "Re: Вызов");
    EXPECT_EQ(mail->letterText(), "Принимаю!");
    look(*mail, "mail_compose");
    // A switch made by the program keeps the compose fields, while a click on tab 0 empties all
    // three of them.
    mail->selectFolder(MailFolder::Sent);
    EXPECT_EQ(mail->recipient(), "anna") << "selected by the program";
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(mail->recipient(), "");
    EXPECT_EQ(mail->subject(), "");
    EXPECT_EQ(mail->letterText(), "");
}

TEST_F(MailWindowTest, EmptyFoldersSayTheyAreEmpty)
{
    mail->resize(1024 - 300, 650 - 200);
    mail->showLetters(MailFolder::Inbox, {});
    // With a count of 0, FolderCaption gives each folder its "none" caption, which is shown as the
    // tab text.
    mail->setFolderCaption(MailFolder::Inbox, FolderCaption(MailFolder::Inbox, 0));
    mail->setFolderCaption(MailFolder::Sent, FolderCaption(MailFolder::Sent, 0));
    mail->show();
    auto *tabs = child<QTabWidget>(mail.get(), "PageControl1");
    EXPECT_EQ(tabs->tabText(0), "Входящие (нет входящих писем)");
    EXPECT_EQ(tabs->tabText(1), "Отправленные (нет отправленных писем)");
    look(*mail, "mail_empty");
}

} // namespace
