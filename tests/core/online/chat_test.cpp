/*
 * Exercises the chat logic without any window: nick colours, plain and styled chat lines, merging
 * a server reply into a chat view, reading the reply XML, update offers, posting and editing
 * helpers, login field rules, window placement and the stored placement settings. Styled lines are
 * checked one character at a time through lookAt and expectLook. Each character is matched to the
 * run that covers it, so the tests do not depend on how StyleChatLine splits its runs. The reply
 * tests fill a FakeChatView with the plain lines an earlier apply would have left, call
 * ApplyChatReply, then compare the view's lines and counters. The placement tests run on a
 * temporary database whose schema EnsureSchema creates first.
 */
#include "online/Chat.h"
#include "online/ChatView.h"

#include "online/ReplyReader.h"
#include "online/ServiceConventions.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include "FakeChatView.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// Expected colours, named so the case rows read easily; kOwn is the colour given in ChatIdentity,
// so an own nick can be told apart from a computed one.
constexpr Rgb kPurple = 0x800080;
constexpr Rgb kMaroon = 0x800000;
constexpr Rgb kLime = 0x00FF00;
constexpr Rgb kOwn = 0x123456;

// The time part of every line below.
const QString kTime = "[" + ServerTimeText(0) + "]";

// One parameter row: the gtest name suffix, the login given to NickColour and the colour it must
// return.
struct NickCase {
    const char *name;
    QString login;
    Rgb colour;
};

class NickColourTest : public ::testing::TestWithParam<NickCase> {};

TEST_P(NickColourTest, FollowsFirstAndFourthLetter)
{
    // The login is streamed on failure so the failing row shows without looking up its name.
    EXPECT_EQ(NickColour(GetParam().login), GetParam().colour) << GetParam().login.toStdString();
}

// The rows test the rule from several sides. Case is ignored, so an upper-case login gets the same
// colour as its lower-case form. Characters after the fourth do not matter. Some letter pairs give
// black. A login shorter than four characters, or with a non-Latin first or fourth character,
// falls back to kChatBlack.
INSTANTIATE_TEST_SUITE_P(
    Cases, NickColourTest,
    ::testing::Values(NickCase{"KatePurple", "Kate", kPurple}, NickCase{"AnnaMaroon", "Anna", kMaroon},
                      NickCase{"UpperCaseLowered", "KATE", kPurple}, NickCase{"FifthLetterIgnored", "Anna_z", kMaroon},
                      NickCase{"YWithI", "abcy", 0x0000FF}, NickCase{"ZWithA", "abcz", kMaroon},
                      NickCase{"LBlack", "abcl", 0x000000}, NickCase{"DimonLimeNotOlive", "dimon", kLime},
                      NickCase{"IandO", "igoo", 0x1F5460}, NickCase{"LandI", "lexi", 0x077072},
                      NickCase{"PandC", "pavc", 0x5E0B9E}, NickCase{"PandFBlackNotTeal", "puff", 0x000000},
                      NickCase{"ThreeLettersBlack", "Max", kChatBlack},
                      NickCase{"FirstNotLatinBlack", "1Kate", kChatBlack},
                      NickCase{"FourthNotLatinBlack", "Kat_e", kChatBlack},
                      NickCase{"CyrillicBlack", "Вася", kChatBlack}),
    [](const auto &info) { return std::string(info.param.name); });

// Fields go in the order time, login, text; time defaults to 0, so the time part of the line
// equals kTime.
ChatMessage message(const QString &login, const QString &text, qint64 time = 0)
{
    return {time, login, text};
}

// ChatLine copies markup and entities literally, with no escaping or unescaping. Each CR and each
// LF becomes one space, so CRLF gives two spaces between the words and the trailing LF one space
// at the end.
TEST(ChatLineTest, ShowsTimeLoginAndTextLiterally)
{
    EXPECT_EQ(ChatLine(message("Kate", "<b>жирный</b> &amp; 😀 ‽")), kTime + " <Kate> <b>жирный</b> &amp; 😀 ‽");
    EXPECT_EQ(ChatLine(message("Kate", "две\r\nстроки\n")), kTime + " <Kate> две  строки ");
    // A nonzero time is formatted through ServerTimeText as well, inside the same brackets.
    EXPECT_EQ(ChatLine(message("Kate", "x", 1364220299)), "[" + ServerTimeText(1364220299) + "] <Kate> x");
}

// The look of the character at a position.
ChatRun lookAt(const StyledChatLine &line, int position)
{
    // Runs are half-open, from to from + length; the first run that covers the position is
    // returned.
    for (const ChatRun &run : line.runs) {
        if (position >= run.from && position < run.from + run.length)
            return run;
    }
    // ADD_FAILURE records the gap without ending the test, so the remaining checks still run
    // against a default ChatRun.
    ADD_FAILURE() << "no run covers " << position;
    return {};
}

// Checks that the runs tile the text exactly: each starts where the previous one ended, none is
// empty, and the last ends at the text's size. This gives lookAt exactly one answer per position.
void expectRunsCover(const StyledChatLine &line)
{
    int next = 0;
    for (const ChatRun &run : line.runs) {
        EXPECT_EQ(run.from, next);
        EXPECT_GT(run.length, 0);
        next = run.from + run.length;
    }
    EXPECT_EQ(next, line.text.size());
}

// Expected look of a span, compared field by field with the run that covers each character.
struct Look {
    Rgb colour;
    bool bold;
    bool underline;
};

// Checks every position from from up to, but not including, to. A span may therefore be split into
// several runs, as long as each carries this look. Each failure message names the position and the
// whole line.
void expectLook(const StyledChatLine &line, int from, int to, Look look)
{
    for (int i = from; i < to; ++i) {
        const ChatRun run = lookAt(line, i);
        EXPECT_EQ(run.colour, look.colour) << "at " << i << " of " << line.text.toStdString();
        EXPECT_EQ(run.bold, look.bold) << "at " << i << " of " << line.text.toStdString();
        EXPECT_EQ(run.underline, look.underline) << "at " << i << " of " << line.text.toStdString();
    }
}

// A line is laid out as the time part, a space, the nick in angle brackets, a space and the text;
// the helpers below compute spans from that layout.
class StyleChatLineTest : public ::testing::Test {
protected:
    // Positions of the parts of a line of this author.
    int nickFrom() const { return int(kTime.size()) + 1; }
    // The nick span includes both angle brackets. With a time part of length T and a four-letter
    // author, the span runs from T+1 to T+7, one past the closing bracket.
    int nickEnd(const QString &author) const { return nickFrom() + int(author.size()) + 2; }

    // The reader's identity, own login and own colour, passed to StyleChatLine in every test of
    // this fixture.
    ChatIdentity me{"Palmer", kOwn};
};

TEST_F(StyleChatLineTest, AnotherUsersLineHasGreyTimeAndNickColour)
{
    const StyledChatLine line = StyleChatLine(message("Kate", "привет всем"), me);
    expectRunsCover(line);
    // Time part grey, the space after it black, the whole bracketed nick in the author's nick
    // colour, and everything after it black.
    expectLook(line, 0, int(kTime.size()), {kChatGrey, false, false});
    expectLook(line, int(kTime.size()), nickFrom(), {kChatBlack, false, false});
    expectLook(line, nickFrom(), nickEnd("Kate"), {kPurple, false, false});
    expectLook(line, nickEnd("Kate"), int(line.text.size()), {kChatBlack, false, false});
}

TEST_F(StyleChatLineTest, OwnNickInOwnColourAndBold)
{
    // When the author is the reader, the nick takes the identity's colour instead of NickColour
    // and is bold.
    const StyledChatLine line = StyleChatLine(message("Palmer", "я тут, Palmer"), me);
    expectLook(line, nickFrom(), nickEnd("Palmer"), {kOwn, true, false});
    // Only the first occurrence of the login is bold: here the nick.
    expectLook(line, nickEnd("Palmer"), int(line.text.size()), {kChatBlack, false, false});
}

TEST_F(StyleChatLineTest, FirstMentionOfOwnLoginIsBold)
{
    const StyledChatLine line = StyleChatLine(message("Anna", "Palmer, и ты Palmer"), me);
    // indexOf finds the first occurrence, which lies in the text because the author is someone
    // else. Only those six characters, the login's length, are bold; the second occurrence stays
    // plain.
    const int mention = int(line.text.indexOf("Palmer"));
    expectLook(line, nickFrom(), nickEnd("Anna"), {kMaroon, false, false});
    expectLook(line, mention, mention + 6, {kChatBlack, true, false});
    expectLook(line, mention + 6, int(line.text.size()), {kChatBlack, false, false});
    // Case matters.
    const StyledChatLine lower = StyleChatLine(message("Anna", "palmer"), me);
    // A lower-case spelling is not a mention, so nothing after the nick is bold.
    expectLook(lower, nickEnd("Anna"), int(lower.text.size()), {kChatBlack, false, false});
}

TEST_F(StyleChatLineTest, ModeratorsNickUnderlinedNotBold)
{
    // Both moderator logins get their usual nick colour with underline and no bold, whatever the
    // reader's identity.
    for (const QString &author : {QStringLiteral("Kwentorbal"), QStringLiteral("Palvo")}) {
        const StyledChatLine line = StyleChatLine(message(author, "порядок"), me);
        expectLook(line, nickFrom(), nickEnd(author), {NickColour(author), false, true});
        expectLook(line, nickEnd(author), int(line.text.size()), {kChatBlack, false, false});
    }
    // Even when the moderator reads his own lines.
    const StyledChatLine own = StyleChatLine(message("Kwentorbal", "x"), {"Kwentorbal", kOwn});
    // A moderator reading his own line takes the own colour and keeps the underline, but gets no
    // bold, unlike an ordinary own nick.
    expectLook(own, nickFrom(), nickEnd("Kwentorbal"), {kOwn, false, true});
}

TEST_F(StyleChatLineTest, SystemLineGreyFromFirstToLastCharacter)
{
    // An author of SYSTEM turns the whole line grey, time and nick included, while a mention of
    // the own login inside it still turns bold.
    const StyledChatLine line = StyleChatLine(message("SYSTEM", "Palmer вошел в чат"), me);
    expectRunsCover(line);
    for (int i = 0; i < line.text.size(); ++i)
        EXPECT_EQ(lookAt(line, i).colour, kChatGrey) << i;
    EXPECT_TRUE(lookAt(line, int(line.text.indexOf("Palmer"))).bold) << "the own login keeps its weight";
}

// Messages number `from` to `to`, newest (the highest number) first.
ChatReply replyOf(int from, int to)
{
    // Authors alternate by parity and times are 1000 + i, so every message differs. A pair such as
    // {0, -1}, with from above to, runs the loop zero times and gives an empty reply.
    ChatReply reply;
    for (int i = to; i >= from; --i)
        reply.messages.append(message(i % 2 ? "Kate" : "Anna", QStringLiteral("сообщение %1").arg(i), 1000 + i));
    return reply;
}

// The view before a reply, the reply, and the numbers of the messages the
// view then holds, oldest first.
struct NewMessagesCase {
    const char *name;
    std::pair<int, int> shown; // messages already in the view; {0, -1} for none
    std::pair<int, int> reply;
    std::vector<std::pair<int, int>> after; // runs of numbers
    // How many appends, and how many scrolls to the end, the fake view must count; 0 when nothing
    // new came.
    int appends;
};

class NewMessagesTest : public ::testing::TestWithParam<NewMessagesCase> {};

TEST_P(NewMessagesTest, ShowsEveryMessageTheViewLacksOnceInOrder)
{
    const NewMessagesCase &c = GetParam();
    fakes::FakeChatView view;
    const ChatReply shown = replyOf(c.shown.first, c.shown.second);
    // The view holds lines oldest first while a reply is newest first, so the shown messages are
    // appended in reverse.
    for (qsizetype i = shown.messages.size() - 1; i >= 0; --i)
        view.lines.append(ChatLine(shown.messages[i]));
    ApplyChatReply(view, replyOf(c.reply.first, c.reply.second), {"Palmer", kOwn});
    QStringList expected;
    for (const auto &[first, last] : c.after) {
        for (int i = first; i <= last; ++i)
            expected << QStringLiteral("сообщение %1").arg(i);
    }
    QStringList texts;
    for (const QString &line : view.lines)
        texts << line.mid(line.indexOf("> ") + 2);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(view.appends, c.appends);
    EXPECT_EQ(view.endsShown, c.appends) << "scrolled only when something came";
}

// LastLineFound: the view holds 1..20, the reply 4..23, so only 21..23 are added, in one append.
// LastLineNotFound: 41..60 shares no message with 1..20, so all twenty go below the old lines in
// one append. UnchangedReply appends nothing and so never scrolls.
INSTANTIATE_TEST_SUITE_P(Views, NewMessagesTest,
                         ::testing::Values(NewMessagesCase{"EmptyViewTwentyMessages", {0, -1}, {1, 20}, {{1, 20}}, 1},
                                           NewMessagesCase{"EmptyViewOneMessage", {0, -1}, {1, 1}, {{1, 1}}, 1},
                                           NewMessagesCase{"LastLineFound", {1, 20}, {4, 23}, {{1, 23}}, 1},
                                           NewMessagesCase{
                                               "LastLineNotFound", {1, 20}, {41, 60}, {{1, 20}, {41, 60}}, 1},
                                           NewMessagesCase{"UnchangedReply", {1, 20}, {1, 20}, {{1, 20}}, 0},
                                           NewMessagesCase{"SecondLineOfARoom", {1, 1}, {1, 2}, {{1, 2}}, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ApplyChatReplyTest, TailJoinsTheLinesBelowTheLastTimeStamp)
{
    fakes::FakeChatView view;
    const ChatReply reply = replyOf(1, 3);
    // The front of a reply is its newest message, number 3 here.
    const QString newest = ChatLine(reply.messages.front());
    // A line broken in two: the tail is the two parts joined.
    view.lines = {ChatLine(reply.messages[1]), newest.left(10), newest.mid(10)};
    ApplyChatReply(view, reply, {"Palmer", kOwn});
    // Zero appends means the two parts joined were taken as the newest message already shown.
    EXPECT_EQ(view.appends, 0);
}

TEST(ApplyChatReplyTest, EmptyReplyChangesNoLines)
{
    fakes::FakeChatView view;
    view.lines = {"[старое]"};
    // A default ChatReply has no messages, so the lines stay and the view is not scrolled to its
    // end.
    ApplyChatReply(view, {}, {"Palmer", kOwn});
    EXPECT_EQ(view.lines, QStringList{"[старое]"});
    EXPECT_EQ(view.endsShown, 0);
}

TEST(ApplyChatReplyTest, ReplacesThePeopleList)
{
    fakes::FakeChatView view;
    ChatReply reply;
    reply.people = {{ChatGroup::Member, "zed"}, {ChatGroup::Banned, "Bad"}, {ChatGroup::Moderator, "Kwentorbal"}};
    ApplyChatReply(view, reply, {"Palmer", kOwn});
    // The view gets the people in alphabetical order without regard to case, not in reply order.
    // The moderator is marked by five trailing spaces, the banned user by three and the member by
    // none.
    EXPECT_EQ(view.people, QStringList({"Bad   ", "Kwentorbal     ", "zed"}));
}

TEST(ChatPeopleTest, ItemsMarkTheGroupWithTrailingSpaces)
{
    const QStringList items = ChatPeopleItems({{ChatGroup::Member, "anna"},
                                               {ChatGroup::Moderator, "Boss"},
                                               {ChatGroup::Banned, "Cad"},
                                               {ChatGroup::Member, "Zoe"}});
    // The trailing spaces carry the group. ChatItemGroup reads it back from them, and
    // ChatItemLogin strips them to give the bare login.
    EXPECT_EQ(items, QStringList({"anna", "Boss     ", "Cad   ", "Zoe"}));
    EXPECT_EQ(ChatItemGroup(items[0]), ChatGroup::Member);
    EXPECT_EQ(ChatItemGroup(items[1]), ChatGroup::Moderator);
    EXPECT_EQ(ChatItemGroup(items[2]), ChatGroup::Banned);
    EXPECT_EQ(ChatItemLogin(items[1]), "Boss");
    EXPECT_EQ(ChatItemLogin(items[2]), "Cad");
    // AddressedText puts the bare login, a comma and a space before the text, even when the text
    // is empty.
    EXPECT_EQ(AddressedText(items[1], "привет"), "Boss, привет");
    EXPECT_EQ(AddressedText(items[0], ""), "anna, ");
}

TEST(ReadChatReplyTest, ReadsRoomsMessagesAndPeopleByPosition)
{
    // Elements are read by position, not by tag name, and values may come as child elements or as
    // attributes; the second room and the second message use attributes.
    const ChatReply reply = ReadChatReply(ParseReply(R"(<?xml version="1.0" encoding="UTF-8"?>
<chat>
  <info><count>2</count>
    <rooms>
      <room><name>main</name><version>1</version><url>http://a/</url></room>
      <room name="kwentorbalChat" version="3.5" url="http://example.org/new"/>
    </rooms>
  </info>
  <messages>
    <message><time>200</time><login>Kate</login><text>&lt;b&gt; &amp;amp; №</text></message>
    <message time="100" login="Anna" text="первое"/>
  </messages>
  <users>
    <user><group>moder</group><login>Kwentorbal</login></user>
    <user><group>member</group><login>Anna</login></user>
    <user><group>guest</group><login>Nobody</login></user>
    <user><group>banned</group><login>Bad</login></user>
  </users>
</chat>)"));
    ASSERT_EQ(reply.rooms.size(), 2);
    EXPECT_EQ(reply.rooms[1].name, "kwentorbalChat");
    EXPECT_EQ(reply.rooms[1].version, "3.5");
    EXPECT_EQ(reply.rooms[1].url, "http://example.org/new");
    ASSERT_EQ(reply.messages.size(), 2);
    EXPECT_EQ(reply.messages[0].time, 200);
    EXPECT_EQ(reply.messages[0].login, "Kate");
    // Entities are decoded once: &lt;b&gt; becomes <b> and &amp;amp; becomes &amp;, which the chat
    // then shows literally.
    EXPECT_EQ(reply.messages[0].text, "<b> &amp; №");
    EXPECT_EQ(reply.messages[1].text, "первое");
    // Four users are listed but three are kept: the guest is left out, so the banned user moves up
    // to index 2.
    ASSERT_EQ(reply.people.size(), 3);
    EXPECT_EQ(reply.people[0].group, ChatGroup::Moderator);
    EXPECT_EQ(reply.people[2].login, "Bad");
    EXPECT_EQ(reply.people[2].group, ChatGroup::Banned);
}

TEST(ReadChatReplyTest, TakesOnlyTheNewestMessagesOfALongerReply)
{
    QByteArray messages;
    // A thousand messages, newest first, under tags named only by position. Only the first
    // kChatMessagesRead are kept. Times 1000 down to 981 make that limit twenty.
    for (int i = 1000; i >= 1; --i)
        messages += "<x time='" + QByteArray::number(i) + "' login='a' text='b'/>";
    const ChatReply reply = ReadChatReply(ParseReply("<c><i/><m>" + messages + "</m></c>"));
    ASSERT_EQ(reply.messages.size(), kChatMessagesRead);
    EXPECT_EQ(reply.messages.front().time, 1000);
    EXPECT_EQ(reply.messages.back().time, 981);
}

TEST(ReadChatReplyTest, MessageTimeThatIsNoNumberFailsTheRead)
{
    // A bad time fails the whole read with ReplyError rather than skipping the message. The cases
    // are a time that is not a number, one that is too large, a negative one and a missing one.
    EXPECT_THROW(ReadChatReply(ParseReply("<c><i/><m><x time='soon' login='a' text='b'/></m></c>")), ReplyError);
    // A time near the largest number would overflow anything that shows it.
    EXPECT_THROW(ReadChatReply(ParseReply("<c><i/><m><x time='9223372036854775807' login='a' text='b'/></m></c>")),
                 ReplyError);
    EXPECT_THROW(ReadChatReply(ParseReply("<c><i/><m><x time='-1' login='a' text='b'/></m></c>")), ReplyError);
    EXPECT_THROW(ReadChatReply(ParseReply("<c><i/><m><x login='a' text='b'/></m></c>")), ReplyError);
    // A reply element with no children gives no messages and does not throw.
    EXPECT_TRUE(ReadChatReply(ParseReply("<c/>")).messages.isEmpty());
}

TEST(UpdateAddressesTest, OffersOnlyAnotherVersionOfTheNamedRoomAtAWebAddress)
{
    ChatReply reply;
    reply.rooms = {{"kwentorbalChat", "3.4.1.4", "http://same/"},
                   {"otherChat", "9", "http://other/"},
                   {"kwentorbalChat", "3.5", "https://example.org/TesmiTrainer.zip"},
                   {"kwentorbalChat", "3.6", "file:///etc/passwd"},
                   {"kwentorbalChat", "3.6", "javascript:alert(1)"},
                   {"kwentorbalChat", "3.6", ""}};
    // Only the entry for the named room with a version other than the current one and a web
    // address is offered. The same version, another room, non-web schemes and an empty address are
    // all left out.
    EXPECT_EQ(UpdateAddresses(reply, "3.4.1.4"), QStringList{"https://example.org/TesmiTrainer.zip"});
}

TEST(PostingTest, FourSpacesAreNotSentFiveAre)
{
    EXPECT_FALSE(WorthPosting(""));
    EXPECT_FALSE(WorthPosting(" "));
    EXPECT_FALSE(WorthPosting("    "));
    // Text made only of up to four spaces is not sent; five spaces, or any non-space character,
    // are.
    EXPECT_TRUE(WorthPosting("     "));
    EXPECT_TRUE(WorthPosting(" a"));
    EXPECT_TRUE(WorthPosting("a"));
}

struct WordCase {
    const char *name;
    QString text;
    QString kept;
};

class DeleteLastWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(DeleteLastWordTest, KeepsTheTextBeforeTheLastWord)
{
    EXPECT_EQ(DeleteLastWord(GetParam().text), GetParam().kept);
}

// A separator other than a space, such as a dot or a no-break space, is kept when it directly
// precedes the deleted word. A comma followed by a space goes together with the word.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteLastWordTest,
    ::testing::Values(
        WordCase{"Empty", "", ""}, WordCase{"OneWord", "слово", ""}, WordCase{"OneLetter", "x", ""},
        // Last character not a space, the one before not a separator.
        WordCase{"LetterAfterLetter", "привет мир", "привет "}, WordCase{"DotAfterWord", "раз два.", "раз "},
        WordCase{"KeepsSeparatorOtherThanSpace", "a.bc", "a."},
        WordCase{"NoBreakSpace", QStringLiteral("раз\u00A0два"), QStringLiteral("раз\u00A0")},
        // Last character not a space, the one before a separator.
        WordCase{"LetterAfterSpaceKeepsSpace", "one two x", "one "},
        WordCase{"LetterAfterCommaSpaceDropsComma", "hello, w", "hello"}, WordCase{"LetterAfterSpaceOnly", " x", ""},
        // Last character a space, the one before not a separator.
        WordCase{"TrailingSpace", "hello world ", "hello "},
        // Last character a space, the one before a separator.
        WordCase{"TrailingCommaSpace", "hello world, ", "hello "}, WordCase{"TwoSpacesAfterOneWord", "ab  ", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChatLoginTest, FieldTakesLatinDigitsUnderscoreUpTo19)
{
    // FilterLoginKey gets the current text and the typed key. Latin letters, digits and underscore
    // are accepted, and anything else is dropped.
    EXPECT_EQ(FilterLoginKey("", u'a'), LoginKey::Accepted);
    EXPECT_EQ(FilterLoginKey("", u'Z'), LoginKey::Accepted);
    EXPECT_EQ(FilterLoginKey("", u'7'), LoginKey::Accepted);
    EXPECT_EQ(FilterLoginKey("", u'_'), LoginKey::Accepted);
    EXPECT_EQ(FilterLoginKey("", u'ж'), LoginKey::Dropped);
    EXPECT_EQ(FilterLoginKey("", u' '), LoginKey::Dropped);
    EXPECT_EQ(FilterLoginKey("", u'-'), LoginKey::Dropped);
    const QString full(19, u'a');
    EXPECT_EQ(FilterLoginKey(full.left(18), u'a'), LoginKey::Accepted);
    // A key that would make a 20th character is TooLong, but backspace is still accepted at the
    // limit.
    EXPECT_EQ(FilterLoginKey(full, u'a'), LoginKey::TooLong);
    EXPECT_EQ(FilterLoginKey(full, u'\b'), LoginKey::Accepted);
}

TEST(ChatLoginTest, ConfirmsThreeOrMoreCharacters)
{
    // An empty login gives Ignored rather than TooShort; three characters are the fewest that are
    // Confirmed.
    EXPECT_EQ(ConfirmChatLogin(""), LoginConfirmation::Ignored);
    EXPECT_EQ(ConfirmChatLogin("a"), LoginConfirmation::TooShort);
    EXPECT_EQ(ConfirmChatLogin("ab"), LoginConfirmation::TooShort);
    EXPECT_EQ(ConfirmChatLogin("abc"), LoginConfirmation::Confirmed);
}

struct PlaceCase {
    const char *name;
    QRect screen;
    QRect mainWindow;
    QRect left; // where the window was left
    QRect placed;
};

class ChatWindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ChatWindowPlaceTest, BesideTheMainWindowWhollyOnTheScreen)
{
    const PlaceCase &c = GetParam();
    const QRect placed = ChatWindowPlace(c.screen, c.mainWindow, c.left);
    EXPECT_EQ(placed, c.placed);
    // Besides the exact rectangle, every result must lie wholly on the screen.
    EXPECT_TRUE(c.screen.contains(placed)) << "caption and frame in sight";
}

// A full-HD screen with room beside the main window, and a small one without.
const QRect kWide(0, 0, 1920, 1050);
const QRect kSmall(0, 0, 1366, 738);

// Examples. WideRightOfTheMainWindow: the main window ends at 100 + 1024 = 1124, so the chat goes
// at x 1124 with the main window's top of 50. WideLeftWhenTheRightIsFull: the right side has 1920
// − 1824 = 96 pixels, so the chat goes at x 800 − 600 = 200. SmallOverTheSideWithMoreRoom: the
// chat sits flush right at x 1366 − 600 = 766. SmallTallWindowKeptOnTheScreen: a top of 300 would
// end at 800, past 738, so it rises to 738 − 500 = 238. SmallWindowLargerThanTheScreenShrinks: the
// chat is cut to the screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, ChatWindowPlaceTest,
    ::testing::Values(
        // The stored default: the screen's corner, under the main window.
        PlaceCase{"WideRightOfTheMainWindow", kWide, {100, 50, 1024, 650}, {0, 0, 600, 300}, {1124, 50, 600, 300}},
        PlaceCase{"WideLeftWhenTheRightIsFull", kWide, {800, 80, 1024, 650}, {900, 100, 600, 300}, {200, 80, 600, 300}},
        PlaceCase{"WideKeepsAPlaceClearOfTheMainWindow",
                  kWide,
                  {100, 50, 1024, 650},
                  {1300, 700, 600, 300},
                  {1300, 700, 600, 300}},
        PlaceCase{
            "WideMovesAPlaceOffTheScreen", kWide, {100, 50, 1024, 650}, {1800, -20, 600, 300}, {1124, 50, 600, 300}},
        PlaceCase{"SmallOverTheSideWithMoreRoom", kSmall, {0, 0, 1024, 650}, {0, 0, 600, 300}, {766, 0, 600, 300}},
        PlaceCase{"SmallLeftSideHasMoreRoom", kSmall, {342, 40, 1024, 650}, {0, 0, 600, 300}, {0, 40, 600, 300}},
        PlaceCase{
            "SmallTallWindowKeptOnTheScreen", kSmall, {0, 300, 1024, 650}, {0, 0, 600, 500}, {766, 238, 600, 500}},
        PlaceCase{
            "SmallWindowLargerThanTheScreenShrinks", kSmall, {0, 0, 1024, 650}, {0, 0, 1500, 900}, {0, 0, 1366, 738}}),
    [](const auto &info) { return std::string(info.param.name); });

// Each test gets a fresh temporary database with the schema created, so LoadChatPlacement first
// sees the stored defaults.
class ChatPlacementTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }
};

TEST_F(ChatPlacementTest, StartsFromTheStoredDefaults)
{
    const ChatPlacement placement = LoadChatPlacement(*db);
    EXPECT_EQ(placement.top, 0);
    EXPECT_EQ(placement.left, 0);
    EXPECT_EQ(placement.height, 300);
    EXPECT_EQ(placement.width, 600);
    EXPECT_EQ(placement.ownColour, 0x040000u) << "the stored 4 is a Windows colour value: red 4";
}

TEST_F(ChatPlacementTest, SavesAllButTheWidth)
{
    // The fields are top, left, height, width and own colour. The width of 900 is not stored, so
    // 600 comes back.
    SaveChatPlacement(*db, {-40, 120, 420, 900, 0x112233});
    const ChatPlacement placement = LoadChatPlacement(*db);
    EXPECT_EQ(placement.top, -40);
    EXPECT_EQ(placement.left, 120);
    EXPECT_EQ(placement.height, 420);
    EXPECT_EQ(placement.width, 600);
    EXPECT_EQ(placement.ownColour, 0x112233u);
    // The colour is stored under the key error with its byte order reversed: 0x112233 is written
    // as the number 0x332211.
    EXPECT_EQ(GetModeSetting(*db, "_chat", "error"), QString::number(0x332211));
}

TEST_F(ChatPlacementTest, UnreadableValueLeavesItAndTheRestAtDefaults)
{
    // The keys stand as written: time holds the top, speed the left, errorr the height and error
    // the colour. Reading stops at the unreadable height. Top and left, read before it, are kept,
    // while the height and the colour stay at their defaults even though 255 is readable.
    SetModeSettings(*db, "_chat", {{"time", "15"}, {"speed", "25"}, {"errorr", "высота"}, {"error", "255"}});
    const ChatPlacement placement = LoadChatPlacement(*db);
    EXPECT_EQ(placement.top, 15);
    EXPECT_EQ(placement.left, 25);
    EXPECT_EQ(placement.height, 300);
    EXPECT_EQ(placement.ownColour, 0x040000u);

    db->Execute("DROP TABLE _chat");
    // Loading from a missing table also falls back to the defaults.
    EXPECT_EQ(LoadChatPlacement(*db).height, 300);
    SaveChatPlacement(*db, {1, 2, 3, 4, 5}); // changes nothing, fails nothing
}

} // namespace
