/*
 * Tests the mail helpers that read XML server replies into a MailListing or an action code, give
 * each action result its message, check and prepare an outgoing letter, and build the captions and
 * labels shown. Replies are written as text and parsed with ParseReply before ReadMailList or
 * ReadActionCode reads them, so each test controls the node order those readers rely on.
 */
#include "online/Mail.h"

#include "online/ReplyReader.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// A list reply: the root's third node is the list, whose first node is no letter.
QByteArray listReply(const QByteArray &letters)
{
    // The list starts with <total>, and the letters follow it in the order given.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mail status=\"ok\">\n  <user>anna</user>\n  <list>\n"
           "    <total>3</total>\n"
           + letters + "  </list>\n</mail>\n";
}

QByteArray letter(const char *id, const char *time, const char *status, const char *subject)
{
    // int_id gives the letter's id and time its time; status "new" marks it unread, and from and
    // to name the two logins.
    return QByteArray("    <msg time=\"") + time + "\" status=\"" + status + "\" from=\"sender" + id
           + "\" to=\"me\" int_id=\"" + id + "\"><text>текст " + id + "</text><theme>" + subject + "</theme></msg>\n";
}

QStringList ids(const MailListing &listing)
{
    QStringList result;
    for (const MailLetter &letter : listing.letters)
        result << letter.id;
    return result;
}

TEST(MailListTest, SkipsTheListsFirstNodeAndShowsTheLastLetterFirst)
{
    const ReplyNode root =
        ParseReply(listReply(letter("11", "100", "new", "Первое") + letter("12", "200", "read", "Второе")
                             + letter("13", "300", "new", "Третье")));
    const MailListing inbox = ReadMailList(root, MailFolder::Inbox);
    EXPECT_TRUE(inbox.complete);
    // Letters come out in reverse of the reply's order, so the last one listed is shown first.
    EXPECT_EQ(ids(inbox), (QStringList{"13", "12", "11"}));
    // Of the three, 11 and 13 have status "new", which gives 2.
    EXPECT_EQ(inbox.newCount, 2);
    const MailLetter &newest = inbox.letters.front();
    EXPECT_EQ(newest.login, "sender13");
    EXPECT_EQ(newest.subject, "Третье");
    EXPECT_EQ(newest.text, "текст 13");
    EXPECT_EQ(newest.time, 300);
    EXPECT_TRUE(newest.unread);
    EXPECT_FALSE(inbox.letters.at(1).unread);

    // The sent folder names the recipient and has no unread letters.
    const MailListing sent = ReadMailList(root, MailFolder::Sent);
    // The sent folder shows the "to" login and counts no letter as unread, whatever its status.
    EXPECT_EQ(sent.letters.front().login, "me");
    EXPECT_EQ(sent.newCount, 0);
    EXPECT_FALSE(sent.letters.front().unread);
}

TEST(MailListTest, AListOfOnlyItsFirstNodeIsAnEmptyFolder)
{
    const MailListing listing = ReadMailList(ParseReply(listReply("")), MailFolder::Inbox);
    EXPECT_TRUE(listing.complete);
    EXPECT_TRUE(listing.letters.isEmpty());
    EXPECT_EQ(FolderCaption(MailFolder::Inbox, int(listing.letters.size())), "Входящие (нет входящих писем)");
    EXPECT_EQ(FolderCaption(MailFolder::Sent, 0), "Отправленные (нет отправленных писем)");
    EXPECT_EQ(FolderCaption(MailFolder::Inbox, 1), "Входящие");
    EXPECT_EQ(FolderCaption(MailFolder::Sent, 4), "Отправленные");
    // A reply without a list at its place reads as empty, not as a failure.
    EXPECT_TRUE(ReadMailList(ParseReply("<mail/>"), MailFolder::Inbox).letters.isEmpty());
}

TEST(MailListTest, ALetterWithoutANumericTimeEndsTheReadingAndKeepsTheLettersBefore)
{
    const MailListing listing =
        ReadMailList(ParseReply(listReply(letter("11", "100", "new", "a") + letter("12", "вчера", "new", "b")
                                          + letter("13", "300", "new", "c"))),
                     MailFolder::Inbox);
    EXPECT_FALSE(listing.complete);
    // Reading starts from the last letter: 13 is kept, 12 has no numeric time and stops the
    // reading, and 11 is never reached, so one letter and one new are left.
    EXPECT_EQ(ids(listing), (QStringList{"13"}));
    EXPECT_EQ(listing.newCount, 1);
}

TEST(MailListTest, ALetterAtATimeNoOneCanShowEndsTheReading)
{
    const MailListing listing = ReadMailList(
        ParseReply(listReply(letter("11", "100", "new", "a") + letter("12", "9223372036854775807", "new", "b")
                             + letter("13", "300", "new", "c"))),
        MailFolder::Inbox);
    EXPECT_FALSE(listing.complete);
    EXPECT_EQ(ids(listing), (QStringList{"13"}));
}

TEST(MailListTest, TakesOnlyTheNewestHundredLettersOfALongerList)
{
    QByteArray letters;
    for (int i = 1; i <= 1000; ++i)
        letters += letter(QByteArray::number(i).constData(), "100", "new", "x");
    const MailListing listing = ReadMailList(ParseReply(listReply(letters)), MailFolder::Inbox);
    ASSERT_EQ(listing.letters.size(), kLettersListed);
    EXPECT_EQ(listing.letters.front().id, "1000");
    // Of 1000 letters only the last 100 are kept, newest first: ids 1000 down to 901.
    EXPECT_EQ(listing.letters.back().id, "901");
    // newCount counts only the listed letters, which is why the label shows 100 and not 1000.
    EXPECT_EQ(listing.newCount, kLettersListed);
    EXPECT_EQ(MailLabelText(listing.newCount), "Почта (100)");
}

TEST(MailListTest, UnreadCountShowsInTheLabel)
{
    EXPECT_EQ(MailLabelText(0), "Почта");
    EXPECT_EQ(MailLabelText(3), "Почта (3)");
}

TEST(MailActionTest, CodeIsTheSecondRootNodesAttribute)
{
    EXPECT_EQ(ReadActionCode(ParseReply("<r><a/><result code=\"17\"/></r>")), 17);
    // The root's attribute comes before <result>, which therefore is still in second place and
    // gives code 9.
    EXPECT_EQ(ReadActionCode(ParseReply("<r v=\"1\"><result code=\"9\"/></r>")), 9);
    EXPECT_EQ(ReadActionCode(ParseReply("<r><a/><result/></r>")), std::nullopt);
    EXPECT_EQ(ReadActionCode(ParseReply("<r><a/><result code=\"x\"/></r>")), std::nullopt);
    // A missing or non-numeric code, or a root with no second node, gives nullopt.
    EXPECT_EQ(ReadActionCode(ParseReply("<r/>")), std::nullopt);
}

TEST(MailActionTest, EachActionHasItsOwnMessages)
{
    struct Case {
        MailAction action;
        int code;
        QString message;
    };
    // Each action has its own codes: a code another action knows, such as 17 for Send, 9 for
    // MarkRead or 13 for Delete, gives an empty message.
    const Case cases[] = {
        {MailAction::Send, 7, "Заполнены не все поля"},
        {MailAction::Send, 8, "Возможно получатель указан неверно."},
        {MailAction::Send, 9, "Письмо отправлено."},
        {MailAction::Send, 17, ""},
        {MailAction::MarkRead, 13, "Письмо не найдено."},
        {MailAction::MarkRead, 18, "Серверная ошибка"},
        {MailAction::MarkRead, 9, ""},
        {MailAction::Delete, 14, "Серверная ошибка"},
        {MailAction::Delete, 16, "Письмо не найдено."},
        {MailAction::Delete, 17, "Письмо удалено."},
        {MailAction::Delete, 13, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ActionMessage(c.action, c.code), c.message) << int(c.action) << " " << c.code;
}

TEST(NewLetterTest, ChecksRunInOrderWithTheirMessages)
{
    const QString ok = QStringLiteral("anna");
    const QString text = QStringLiteral("Привет");
    struct Case {
        QString recipient, subject, text;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {QString(20, 'a'), QString(40, 'b'), text, std::nullopt},
        {QString(21, 'a'), QString(), QString(), "Слишком длинный логин получателя."},
        {" \t\r\n", ok, text, "Введите получателя."},
        {ok, QString(41, 'b'), QString(), "Слишком длинный заголовок письма."},
        {ok, "   ", text, "Введите заголовок письма."},
        {ok, ok, QString(" \r\n\t") + QChar(0x01), "Введите текст письма."},
        {ok, ok, QString(1000, 'x'), std::nullopt},
        {ok, ok, "  " + QString(1000, 'x') + "\r\n", std::nullopt},
        {ok, ok, QString(1001, 'x'), "Текст письма не должен превышать 1000 знаков. У вас сейчас: 1001"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckNewLetter(c.recipient, c.subject, c.text), c.message) << c.recipient.size();
}

TEST(NewLetterTest, GoesOutTrimmedWithItsTextOnOneLine)
{
    const OutgoingLetter letter =
        PrepareLetter(" anna\t", "  Вызов ", "Привет!\r\n\r\n    Давай   наперегонки?\n\tЖду.");
    EXPECT_EQ(letter.recipient, "anna");
    EXPECT_EQ(letter.subject, "Вызов");
    // Runs of whitespace, line breaks included, shrink to one space, and the ends are trimmed.
    EXPECT_EQ(letter.text, "Привет! Давай наперегонки? Жду.");

    // A pasted tab or another control character would make the server refuse it.
    const OutgoingLetter pasted = PrepareLetter("anna", "Вызов\tна\x01заезд", "Текст\x7f\x02.");
    EXPECT_EQ(pasted.subject, "Вызов на заезд");
    // Each control character becomes a space of its own: "\x7f\x02" turns into two spaces, unlike
    // the whitespace runs above.
    EXPECT_EQ(pasted.text, "Текст  .");
    // So would the two non-characters, which no XML reply can carry back.
    const OutgoingLetter nonCharacters =
        PrepareLetter("anna", QStringLiteral("Вызов\uFFFFна"), QStringLiteral("Текст\uFFFE."));
    EXPECT_EQ(nonCharacters.subject, "Вызов на");
    // U+FFFF and U+FFFE each become a space.
    EXPECT_EQ(nonCharacters.text, "Текст .");
}

TEST(MailEntryTest, PreviewShowsTheFirstFortyCharacters)
{
    EXPECT_EQ(LetterPreview("коротко"), " - коротко");
    EXPECT_EQ(LetterPreview(QString(40, 'x')), " - " + QString(40, 'x'));
    // The "..." is added only when the text is longer than 40 characters; exactly 40 show whole.
    EXPECT_EQ(LetterPreview(QString(40, 'x') + "y"), " - " + QString(40, 'x') + "...");
}

} // namespace
