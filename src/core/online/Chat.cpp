/*
 * Turns a chat server reply into rooms, messages and people, and formats each message as one line,
 * "[" time "] <" login "> " text, with per-character colour, bold and underline merged into runs.
 * The list of people is shown as sorted items whose trailing spaces mark the group; ChatItemGroup
 * and ChatItemLogin read those items back. Input helpers filter login keys, delete the last word
 * of a draft and reject blank posts. The chat window's place and the user's nick colour are stored
 * in the "_chat" settings table, with the colour in swapped byte order.
 */
#include "online/Chat.h"

#include "online/ReplyReader.h"
#include "online/ServiceConventions.h"
#include "storage/Settings.h"

#include <QUrl>

#include <algorithm>
#include <array>

namespace tesmi {

namespace {

const QString kModeratorGroup = QStringLiteral("moder");
const QString kMemberGroup = QStringLiteral("member");
const QString kBannedGroup = QStringLiteral("banned");
const QString kModeratorMark = QStringLiteral("     ");
const QString kBannedMark = QStringLiteral("   ");
constexpr QChar kNoBreakSpace(0x00A0);

// A value that is not a number, or not a time the program can show, throws ReplyError, so one bad
// message fails the whole ReadChatReply.
qint64 messageTime(const QString &value)
{
    bool ok = false;
    const qint64 time = value.toLongLong(&ok);
    if (!ok || !IsShownServerTime(time))
        throw ReplyError("chat message time is not a time the program can show: " + value.toStdString());
    return time;
}

// Each line break becomes one space, so the length is unchanged; StyleChatLine relies on this when
// it measures the nick from the flattened login.
QString flattened(QString text)
{
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

// Returns 0 for anything but an ASCII letter, which NickColour and FilterLoginKey read as "not a
// Latin letter".
char lowerLatin(QChar c)
{
    if (c >= u'A' && c <= u'Z')
        return char(c.unicode() - u'A' + 'a');
    if (c >= u'a' && c <= u'z')
        return char(c.unicode());
    return 0;
}

// The cycle of nick colours, chosen by the fourth letter.
constexpr std::array<Rgb, 12> kNickCycle{0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                                         0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0x000000};
// a … z to their place in the cycle: a–l in order, m–x again, y with i, z with a.
constexpr std::array<int, 26> kNickCycleOfLetter{0, 1, 2, 3, 4, 5, 6, 7, 8, 9,  10, 11, 0,
                                                 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 8,  0};

// A pair of first and fourth letters whose colour replaces the cycle's; NickColour checks these
// before the cycle.
struct NickException {
    char first;
    char fourth;
    Rgb colour;
};
constexpr std::array<NickException, 5> kNickExceptions{{
    {'d', 'o', 0x00FF00},
    {'i', 'o', 0x1F5460},
    {'l', 'i', 0x077072},
    {'p', 'c', 0x5E0B9E},
    {'p', 'f', 0x000000},
}};

bool isWordSeparator(QChar c)
{
    return c == u' ' || c == kNoBreakSpace || c == u'.' || c == u',' || c == u'-' || c == u':' || c == u';';
}

// The look of one character of a styled line; equal looks on neighbouring characters share a run.
struct CharLook {
    Rgb colour = kChatBlack;
    bool bold = false;
    bool underline = false;

    friend bool operator==(const CharLook &, const CharLook &) = default;
};

// Consecutive equal looks merge into one run holding its start and length; looks A A B give {0, 2,
// A} and {2, 1, B}, and no looks give no runs.
QList<ChatRun> runsOf(const std::vector<CharLook> &looks)
{
    QList<ChatRun> runs;
    for (int i = 0; i < int(looks.size()); ++i) {
        const CharLook &look = looks[size_t(i)];
        if (!runs.isEmpty() && i > 0 && looks[size_t(i - 1)] == look)
            ++runs.last().length;
        else
            runs.append({i, 1, look.colour, look.bold, look.underline});
    }
    return runs;
}

const QString kChatTable = QStringLiteral("_chat");

// The stored colour is a Windows colour value, 0x00BBGGRR, so that a data.db
// from the Windows program keeps its nick colour.
Rgb fromStoredColour(quint32 value)
{
    // Swaps the lowest and third bytes and keeps the middle one, so 0x0000FF becomes 0xFF0000; the
    // swap undoes itself, which is why toStoredColour calls it.
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

quint32 toStoredColour(Rgb colour)
{
    return fromStoredColour(colour);
}

} // namespace

// Rooms sit at root[0][1], messages at root[1] and people at root[2]; a person of any other group
// is skipped.
ChatReply ReadChatReply(const ReplyNode &root)
{
    ChatReply reply;
    const ReplyNode &rooms = NodeAt(NodeAt(root, 0), 1);
    for (int i = 0; i < NodeCount(rooms); ++i) {
        const ReplyNode &room = NodeAt(rooms, i);
        reply.rooms.append({NamedValue(room, QStringLiteral("name")), NamedValue(room, QStringLiteral("version")),
                            NamedValue(room, QStringLiteral("url"))});
    }
    const ReplyNode &messages = NodeAt(root, 1);
    for (int i = 0; i < std::min(NodeCount(messages), kChatMessagesRead); ++i) {
        const ReplyNode &message = NodeAt(messages, i);
        reply.messages.append({messageTime(NamedValue(message, QStringLiteral("time"))),
                               NamedValue(message, QStringLiteral("login")),
                               NamedValue(message, QStringLiteral("text"))});
    }
    const ReplyNode &people = NodeAt(root, 2);
    for (int i = 0; i < NodeCount(people); ++i) {
        const ReplyNode &person = NodeAt(people, i);
        const QString group = NamedValue(person, QStringLiteral("group"));
        const QString login = NamedValue(person, QStringLiteral("login"));
        if (group == kModeratorGroup)
            reply.people.append({ChatGroup::Moderator, login});
        else if (group == kMemberGroup)
            reply.people.append({ChatGroup::Member, login});
        else if (group == kBannedGroup)
            reply.people.append({ChatGroup::Banned, login});
    }
    return reply;
}

QString ChatLine(const ChatMessage &message)
{
    return QStringLiteral("[") + ServerTimeText(message.time) + QStringLiteral("] <") + flattened(message.login)
           + QStringLiteral("> ") + flattened(message.text);
}

// A login shorter than four characters, or whose first or fourth character is not a Latin letter,
// gets black; case is ignored. Otherwise an exception pair wins, else the fourth letter picks the
// cycle: "abcd…" has 'd', place 3.
Rgb NickColour(const QString &login)
{
    if (login.size() < 4)
        return kChatBlack;
    const char first = lowerLatin(login[0]);
    const char fourth = lowerLatin(login[3]);
    if (!first || !fourth)
        return kChatBlack;
    for (const NickException &exception : kNickExceptions) {
        if (exception.first == first && exception.fourth == fourth)
            return exception.colour;
    }
    return kNickCycle[size_t(kNickCycleOfLetter[size_t(fourth - 'a')])];
}

// Positions come from the line's fixed shape: a time text of 8 characters gives timeEnd 10 and a
// nick starting at 11, and login "bob" gives nickLength 5, covering "<bob>". Later steps override
// earlier ones on the characters they touch.
StyledChatLine StyleChatLine(const ChatMessage &message, const ChatIdentity &me)
{
    StyledChatLine line{ChatLine(message), {}};
    std::vector<CharLook> looks(size_t(line.text.size()));
    const auto apply = [&looks](int from, int length, auto change) {
        for (int i = from; i < from + length && i < int(looks.size()); ++i)
            change(looks[size_t(i)]);
    };
    const int timeEnd = int(ServerTimeText(message.time).size()) + 2; // "[" time "]"
    const int nickFrom = timeEnd + 1;
    const int nickLength = int(flattened(message.login).size()) + 2; // "<" login ">"

    // Only the first occurrence of the user's login is made bold, wherever it falls; the nick and
    // time steps below change its colour but keep the bold.
    if (!me.login.isEmpty()) {
        const int own = int(line.text.indexOf(me.login));
        if (own >= 0)
            apply(own, int(me.login.size()), [](CharLook &look) { look.bold = true; });
    }
    apply(0, timeEnd, [](CharLook &look) { look.colour = kChatGrey; });
    if (message.login == me.login) {
        apply(nickFrom, nickLength, [&me](CharLook &look) {
            look.colour = me.ownColour;
            look.bold = true;
        });
    } else {
        const Rgb colour = NickColour(message.login);
        apply(nickFrom, nickLength, [colour](CharLook &look) { look.colour = colour; });
    }
    // Underline replaces bold on these nicks, including the user's own bold nick.
    if (message.login == kModeratorLogin || message.login == kHelperLogin) {
        apply(nickFrom, nickLength, [](CharLook &look) {
            look.underline = true;
            look.bold = false;
        });
    }
    // The whole line turns grey, but bold and underline set above stay.
    if (message.login == kSystemAuthor)
        apply(0, int(looks.size()), [](CharLook &look) { look.colour = kChatGrey; });
    line.runs = runsOf(looks);
    return line;
}

// Gives 0 for an empty list or when the first line equals `tail`. Otherwise it searches from the
// end for the last message whose line equals `lastLine`, index 0 excluded, and returns its index:
// with 5 messages and a match at index 2, 2 are new. With no match, every message counts.
int NewMessageCount(const QList<ChatMessage> &messages, const QString &tail, const QString &lastLine)
{
    if (messages.isEmpty() || ChatLine(messages.first()) == tail)
        return 0;
    for (int k = int(messages.size()) - 1; k > 0; --k) {
        if (ChatLine(messages[k]) == lastLine)
            return k;
    }
    return int(messages.size());
}

// Ties in the case-insensitive order are broken by exact comparison, so "Bob" and "bob" always
// come out in the same order.
QStringList ChatPeopleItems(const QList<ChatPerson> &people)
{
    QStringList items;
    for (const ChatPerson &person : people) {
        switch (person.group) {
        case ChatGroup::Moderator:
            items.append(person.login + kModeratorMark);
            break;
        case ChatGroup::Member:
            items.append(person.login);
            break;
        case ChatGroup::Banned:
            items.append(person.login + kBannedMark);
            break;
        }
    }
    std::sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return items;
}

ChatGroup ChatItemGroup(const QString &item)
{
    // The moderator mark is checked first: it is longer and ends with the banned mark's spaces, so
    // a moderator item would also match the banned one.
    if (item.endsWith(kModeratorMark))
        return ChatGroup::Moderator;
    if (item.endsWith(kBannedMark))
        return ChatGroup::Banned;
    return ChatGroup::Member;
}

QString ChatItemLogin(const QString &item)
{
    qsizetype end = item.size();
    // Every trailing space is removed, which strips either group mark.
    while (end > 0 && item[end - 1] == u' ')
        --end;
    return item.left(end);
}

QString AddressedText(const QString &item, const QString &text)
{
    return ChatItemLogin(item) + QStringLiteral(", ") + text;
}

bool WorthPosting(const QString &text)
{
    // Empty text and texts of at most four characters that are all spaces are refused; five spaces
    // pass.
    return !text.isEmpty() && !(text.size() <= 4 && text.count(u' ') == text.size());
}

// A single word clears the text. When the text ends in a separator other than a space that follows
// a word, the separator before that word is removed too: "ab.cd,x" gives "ab", while "hello world"
// gives "hello ".
QString DeleteLastWord(const QString &text)
{
    const int n = int(text.size());
    if (n == 0)
        return text;
    const bool lastIsSpace = text[n - 1] == u' ';
    const bool beforeLastIsSeparator = n >= 2 && isWordSeparator(text[n - 2]);
    const int searchEnd = beforeLastIsSeparator ? n - 2 : n - 1; // positions 1 … searchEnd
    int p = searchEnd;
    while (p > 0 && !isWordSeparator(text[p - 1]))
        --p;
    if (p == 0)
        return QString();
    if (!lastIsSpace && beforeLastIsSeparator && text[p - 1] != u' ' && text[p - 1] != kNoBreakSpace)
        return text.left(p - 1);
    return text.left(p);
}

// Backspace is accepted even in a full field; a full field refuses any other key before the key is
// checked. Latin letters of either case, digits and the underscore are accepted.
LoginKey FilterLoginKey(const QString &field, QChar key)
{
    if (key == u'\b')
        return LoginKey::Accepted;
    if (field.size() >= kChatLoginMaxLength)
        return LoginKey::TooLong;
    const bool latin = lowerLatin(key) != 0;
    const bool digit = key >= u'0' && key <= u'9';
    return latin || digit || key == u'_' ? LoginKey::Accepted : LoginKey::Dropped;
}

// An empty field is ignored, and one or two characters are too short.
LoginConfirmation ConfirmChatLogin(const QString &field)
{
    if (field.isEmpty())
        return LoginConfirmation::Ignored;
    return field.size() < 3 ? LoginConfirmation::TooShort : LoginConfirmation::Confirmed;
}

// Only rooms named kUpdateRoomName whose version differs from the program's give an address, and
// only when the URL parses in strict mode with an http or https scheme in any case.
QStringList UpdateAddresses(const ChatReply &reply, const QString &programVersion)
{
    QStringList addresses;
    for (const ChatRoomEntry &room : reply.rooms) {
        if (room.name != kUpdateRoomName || room.version == programVersion)
            continue;
        const QUrl url(room.url, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")))
            addresses.append(room.url);
    }
    return addresses;
}

// The saved rectangle is kept when it lies wholly on the screen and clear of the main window.
// Otherwise its size is capped to the screen and it goes right of the main window, or left when
// the right lacks room and the left has enough room or more room than the right. Then it is
// clamped onto the screen, top-aligned with the main window. On a 1920-wide screen, a main window
// ending at 1500 and starting at 400, with width 600: 419 on the right, 400 on the left, so x =
// 1501, clamped to 1320.
QRect ChatWindowPlace(const QRect &screen, const QRect &mainWindow, const QRect &left)
{
    if (screen.contains(left) && !left.intersects(mainWindow))
        return left;
    const QSize size = left.size().boundedTo(screen.size());
    const int roomRight = screen.right() - mainWindow.right();
    const int roomLeft = mainWindow.left() - screen.left();
    int x = mainWindow.right() + 1;
    if (roomRight < size.width())
        x = roomLeft >= size.width() || roomLeft > roomRight ? mainWindow.left() - size.width() : x;
    x = std::clamp(x, screen.left(), screen.right() + 1 - size.width());
    const int y = std::clamp(mainWindow.top(), screen.top(), screen.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

// Values are read in this order and the first one that is not an integer stops reading. The colour
// is cut to 24 bits before its bytes are swapped.
ChatPlacement LoadChatPlacement(Database &db)
{
    ChatPlacement placement;
    const auto number = [&db](const QString &column) {
        bool ok = false;
        const int value = GetModeSetting(db, kChatTable, column).toInt(&ok);
        if (!ok)
            throw std::runtime_error("unreadable chat placement");
        return value;
    };
    try {
        placement.top = number(QStringLiteral("time"));
        placement.left = number(QStringLiteral("speed"));
        placement.height = number(QStringLiteral("errorr"));
        placement.width = number(QStringLiteral("date"));
        placement.ownColour = fromStoredColour(quint32(number(QStringLiteral("error"))) & 0xFFFFFF);
    } catch (const std::exception &) {
        // The values read so far stand; the rest keep their defaults.
    }
    return placement;
}

void SaveChatPlacement(Database &db, const ChatPlacement &placement)
{
    // The colour goes back into the stored byte order that LoadChatPlacement reads.
    SetModeSettings(db, kChatTable,
                    {{QStringLiteral("time"), QString::number(placement.top)},
                     {QStringLiteral("speed"), QString::number(placement.left)},
                     {QStringLiteral("errorr"), QString::number(placement.height)},
                     {QStringLiteral("error"), QString::number(toStoredColour(placement.ownColour))}});
}

} // namespace tesmi
