/*
 * Turns service replies about the internal mail into letters and action codes, and holds the
 * checks, clean-up and texts used when composing and listing. ReadMailList walks the list node of
 * a reply from its end backward, ReadActionCode reads the numeric code of an action reply, and
 * ActionMessage maps an action and its code to a user message through a fixed table.
 * CheckNewLetter and PrepareLetter work on the same three fields, the check first, before a letter
 * is sent; the caption and preview helpers stand alone.
 */
#include "online/Mail.h"

#include "online/ReplyReader.h"
#include "online/ServiceConventions.h"
#include "util/PlainText.h"

namespace tesmi {

namespace {

// The letter list is the reply root's child at index 2, while an action's code sits on its child
// at index 1.
constexpr int kListPosition = 2;
constexpr int kCodePosition = 1;
constexpr int kPreviewLength = 40;

struct CodeMessage {
    MailAction action;
    int code;
    const char16_t *message;
};

// Looked up by the action and the code together, so one number can mean different things for
// different actions; a pair missing from the table yields an empty message.
const CodeMessage kCodeMessages[] = {
    {MailAction::Send, 7, u"Заполнены не все поля"},
    {MailAction::Send, 8, u"Возможно получатель указан неверно."},
    {MailAction::Send, kLetterSentCode, u"Письмо отправлено."},
    {MailAction::MarkRead, 13, u"Письмо не найдено."},
    {MailAction::MarkRead, 18, u"Серверная ошибка"},
    {MailAction::Delete, 14, u"Серверная ошибка"},
    {MailAction::Delete, 16, u"Письмо не найдено."},
    {MailAction::Delete, kLetterDeletedCode, u"Письмо удалено."},
};

// The whole text must parse as a 64-bit integer, so a missing or non-numeric attribute gives
// nullopt instead of being read as 0.
std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

MailListing ReadMailList(const ReplyNode &root, MailFolder folder)
{
    const ReplyNode &list = NodeAt(root, kListPosition);
    const QString loginKey = folder == MailFolder::Inbox ? QStringLiteral("from") : QStringLiteral("to");
    // With six nodes the loop visits indexes 5, 4, 3, 2 and 1, never 0; with 300 nodes it stops
    // after the 100 newest.
    MailListing listing;
    // The list's first node is not a letter; its last is the newest letter.
    for (int i = NodeCount(list) - 1; i >= 1 && listing.letters.size() < kLettersListed; --i) {
        const ReplyNode &node = NodeAt(list, i);
        const auto time = number(AttributeValue(node, QStringLiteral("time")));
        // A bad time stops the reading instead of skipping that node, so every older letter is
        // dropped as well.
        if (!time || !IsShownServerTime(*time)) {
            listing.complete = false;
            break;
        }
        MailLetter letter;
        letter.id = AttributeValue(node, QStringLiteral("int_id"));
        letter.login = AttributeValue(node, loginKey);
        letter.subject = NamedValue(node, QStringLiteral("theme"));
        letter.text = NamedValue(node, QStringLiteral("text"));
        letter.time = *time;
        // Only inbox letters can be unread, and only when their status is exactly "new"; sent
        // letters never add to newCount.
        letter.unread = folder == MailFolder::Inbox && AttributeValue(node, QStringLiteral("status")) == "new";
        listing.newCount += letter.unread ? 1 : 0;
        listing.letters.append(letter);
    }
    return listing;
}

std::optional<int> ReadActionCode(const ReplyNode &root)
{
    const auto code = number(AttributeValue(NodeAt(root, kCodePosition), QStringLiteral("code")));
    // A value outside int's range, such as 3000000000, does not survive the cast back and forth
    // and counts as no code.
    if (!code || *code != int(*code))
        return std::nullopt;
    return int(*code);
}

QString ActionMessage(MailAction action, int code)
{
    for (const CodeMessage &entry : kCodeMessages)
        if (entry.action == action && entry.code == code)
            return QString::fromUtf16(entry.message);
    return QString();
}

std::optional<QString> CheckNewLetter(const QString &recipient, const QString &subject, const QString &text)
{
    // Length limits on the recipient and subject apply to the raw text and emptiness to the
    // trimmed text, so 25 spaces as a recipient report "too long" and not "empty".
    if (recipient.size() > kRecipientMaxLength)
        return QStringLiteral("Слишком длинный логин получателя.");
    if (TrimBlanks(recipient).isEmpty())
        return QStringLiteral("Введите получателя.");
    if (subject.size() > kSubjectMaxLength)
        return QStringLiteral("Слишком длинный заголовок письма.");
    if (TrimBlanks(subject).isEmpty())
        return QStringLiteral("Введите заголовок письма.");
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty())
        return QStringLiteral("Введите текст письма.");
    if (trimmed.size() > kLetterMaxLength)
        return QStringLiteral("Текст письма не должен превышать 1000 знаков. У вас сейчас: %1").arg(trimmed.size());
    return std::nullopt;
}

OutgoingLetter PrepareLetter(const QString &recipient, const QString &subject, const QString &text)
{
    // The text is flattened to one line before unsendable characters become spaces, and it is not
    // trimmed here.
    return {TrimBlanks(recipient), UnsendableAsSpaces(TrimBlanks(subject)), UnsendableAsSpaces(FlattenToOneLine(text))};
}

QString FolderCaption(MailFolder folder, int count)
{
    if (folder == MailFolder::Inbox)
        return count > 0 ? QStringLiteral("Входящие") : QStringLiteral("Входящие (нет входящих писем)");
    return count > 0 ? QStringLiteral("Отправленные") : QStringLiteral("Отправленные (нет отправленных писем)");
}

QString MailLabelText(int newCount)
{
    // Zero and negative counts both give the bare label.
    return newCount < 1 ? QStringLiteral("Почта") : QStringLiteral("Почта (%1)").arg(newCount);
}

QString LetterPreview(const QString &text)
{
    // A 45-character text gives " - ", its first 40 characters and "..."; a text of exactly 40
    // characters gets no dots.
    QString preview = QStringLiteral(" - ") + text.left(kPreviewLength);
    if (text.size() > kPreviewLength)
        preview += QStringLiteral("...");
    return preview;
}

} // namespace tesmi
