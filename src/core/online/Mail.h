#pragma once

#include "online/ServiceRequests.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of the internal mail: reading a folder's list, the checks a new
// letter must pass, the outcomes of the actions and what the window captions say.
namespace tesmi {

struct ReplyNode;

inline const QString kConnectionFailedMessage =
    QStringLiteral("Возможно отсутствует соединение с Интернетом, либо сервер временно недоступен.");
inline const QString kDeleteQuestion = QStringLiteral("Вы действительно хотите удалить письмо?");
inline const QString kDeleteQuestionCaption = QStringLiteral("Удаление письма");
inline const QString kReplyPrefix = QStringLiteral("Re: ");

// A limit of the compose fields, in characters.
inline constexpr int kRecipientMaxLength = 20;
inline constexpr int kSubjectMaxLength = 40;
inline constexpr int kLetterMaxLength = 1000;
inline constexpr int kLettersListed = 100;

// One listed letter. `login` is the sender in the inbox and the recipient in
// the sent folder; `time` is a server time.
struct MailLetter {
    QString id;
    QString login;
    QString subject;
    QString text;
    qint64 time = 0;
    bool unread = false;
};

// A folder's list as the reply gives it, the newest (the reply's last) first,
// at most the newest kLettersListed: no honest server lists more. A letter
// whose time is not one the program shows ends the reading: the letters
// before it are kept and `complete` is false.
struct MailListing {
    QList<MailLetter> letters;
    int newCount = 0;
    bool complete = true;
};

MailListing ReadMailList(const ReplyNode &root, MailFolder folder);

// The outcome of a send, mark-read or delete reply; nullopt when the reply
// carries no number there, which counts as a failed request.
std::optional<int> ReadActionCode(const ReplyNode &root);

enum class MailAction { Send, MarkRead, Delete };
inline constexpr int kLetterSentCode = 9;
inline constexpr int kLetterDeletedCode = 17;
// What the user is told about a code; empty for a code that shows nothing.
QString ActionMessage(MailAction action, int code);

// The first check a new letter fails, as the message the user sees; nullopt
// when it may go out.
std::optional<QString> CheckNewLetter(const QString &recipient, const QString &subject, const QString &text);

// A new letter as it goes out: trimmed recipient and subject, the text on one
// line, and no control character (a pasted tab) left for the server to refuse.
struct OutgoingLetter {
    QString recipient;
    QString subject;
    QString text;
};
OutgoingLetter PrepareLetter(const QString &recipient, const QString &subject, const QString &text);

// "Входящие", or "Входящие (нет входящих писем)" for an empty folder; the same
// for the sent folder.
QString FolderCaption(MailFolder folder, int count);
// "Почта", or "Почта (3)" with three unread letters.
QString MailLabelText(int newCount);
// " - " and the first 40 characters of the text, "..." when there is more.
QString LetterPreview(const QString &text);

} // namespace tesmi
