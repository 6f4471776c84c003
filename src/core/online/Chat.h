#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tesmi {

class Database;
struct ReplyNode;

// A colour as 0xRRGGBB.
using Rgb = quint32;
inline constexpr Rgb kChatBlack = 0x000000;
inline constexpr Rgb kChatGrey = 0x808080;

inline const QString kChatServerTrouble =
    QStringLiteral("Сервер чата не отвечает. Новые сообщения появятся, как только он ответит.");
inline const QString kChatBusyHint = QStringLiteral("Сервер занят, отправьте сообщение через пару секунд");
inline const QString kLoginTooShortHint = QStringLiteral("слишком короткий логин");
inline const QString kLoginTooLongHint = QStringLiteral("слишком длинный логин");
inline const QString kUpdateCaption = QStringLiteral("Проверка обновлений");
// "Cкачать" begins with a Latin capital C, as the program has always written it.
inline const QString kUpdateQuestion = QStringLiteral("Доступна новая версия TesmiTrainer! Cкачать?");
// The room entry whose version is the newest program's.
inline const QString kUpdateRoomName = QStringLiteral("kwentorbalChat");
inline constexpr int kChatLoginMaxLength = 19;
// The longest line the chat server takes; the message field holds no more.
inline constexpr int kChatLineMaxLength = 300;
// A reply's messages beyond the newest this many are not read: no honest
// server sends more.
inline constexpr int kChatMessagesRead = 20;
// The message view keeps this many of the newest lines, so that a chat left
// open for days does not grow without bound.
inline constexpr int kChatLineLimit = 2000;

struct ChatMessage {
    qint64 time = 0; // server time
    QString login;
    QString text;
};

struct ChatRoomEntry {
    QString name;
    QString version;
    QString url;
};

enum class ChatGroup { Moderator, Member, Banned };

struct ChatPerson {
    ChatGroup group = ChatGroup::Member;
    QString login;
};

// The chat reply: the rooms, the newest kChatMessagesRead messages newest
// first, the people present (entries of an unknown group left out).
struct ChatReply {
    QList<ChatRoomEntry> rooms;
    QList<ChatMessage> messages;
    QList<ChatPerson> people;
};

// Throws ReplyError when a message's time is not a number or not a time the
// program can show.
ChatReply ReadChatReply(const ReplyNode &root);

// "[time] <login> text". Line breaks inside the text become spaces, so that one
// message is always one line of the view.
QString ChatLine(const ChatMessage &message);

// The colour of another user's nick, from the first and fourth letters of the
// login; black when the login does not qualify.
Rgb NickColour(const QString &login);

// A run of characters of a line with one look.
struct ChatRun {
    int from = 0;
    int length = 0;
    Rgb colour = kChatBlack;
    bool bold = false;
    bool underline = false;

    friend bool operator==(const ChatRun &, const ChatRun &) = default;
};

// A line of the message view with its looks; the runs cover the whole text in
// order.
struct StyledChatLine {
    QString text;
    QList<ChatRun> runs;
};

// Whose chat this is: the confirmed login and the colour of one's own nick.
struct ChatIdentity {
    QString login;
    Rgb ownColour = kChatBlack;
};

StyledChatLine StyleChatLine(const ChatMessage &message, const ChatIdentity &me);

// How many of the reply's newest messages the view lacks, given the view's tail
// (its last line beginning with "[", joined with the lines below it) and its
// last line: none when the newest message is the tail; the ones newer than the
// oldest message equal to the last line; otherwise all of them, so that an
// empty view shows the whole reply and no line is ever skipped.
int NewMessageCount(const QList<ChatMessage> &messages, const QString &tail, const QString &lastLine);

// The people list's items, sorted: a moderator's login followed by five
// spaces, a member's alone, a banned user's followed by three spaces.
QStringList ChatPeopleItems(const QList<ChatPerson> &people);
ChatGroup ChatItemGroup(const QString &item);
QString ChatItemLogin(const QString &item);

// The message field after a click on a person: "login, " in front of its text.
QString AddressedText(const QString &item, const QString &text);

// A message goes out unless it is empty or only one to four spaces.
bool WorthPosting(const QString &text);

// The message field after Ctrl+Backspace: its last word deleted.
QString DeleteLastWord(const QString &text);

enum class LoginKey { Accepted, Dropped, TooLong };
// Typing into the login field: Latin letters, digits, "_" and Backspace, at
// most 19 characters.
LoginKey FilterLoginKey(const QString &field, QChar key);

enum class LoginConfirmation { Ignored, TooShort, Confirmed };
LoginConfirmation ConfirmChatLogin(const QString &field);

// The download addresses the reply offers when it names another version of the
// program than this one. Only web addresses: a reply cannot make the program
// open a local file or another program.
QStringList UpdateAddresses(const ChatReply &reply, const QString &programVersion);

// The chat window's place, size and one's own nick colour, kept in row 1 of
// "_chat" between runs.
struct ChatPlacement {
    int top = 0;
    int left = 0;
    int height = 300;
    int width = 600;
    Rgb ownColour = 0x040000;
};

// Where the chat window goes when it opens, all rectangles with their frames:
// where it was left, when that is wholly on the screen and clear of the main
// window; otherwise beside the main window, right of it where the screen has
// room, else left of it, else over it on the side with more room, as little
// over it as the screen allows. Always wholly on the screen.
QRect ChatWindowPlace(const QRect &screen, const QRect &mainWindow, const QRect &left);

// Reads the values in their order; the first one that cannot be read leaves it
// and the ones after it at their defaults.
ChatPlacement LoadChatPlacement(Database &db);
// Everything but the width, which keeps the stored one.
void SaveChatPlacement(Database &db, const ChatPlacement &placement);

} // namespace tesmi
