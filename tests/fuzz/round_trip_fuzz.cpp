// What a user sends through tesmi-server and reads back, in process: the
// program's own request, the server's service with its SQLite store, and the
// program's readers of the replies. The first byte picks what is sent:
// - a chat line as typed into the message field (the rest of the input);
// - a letter: recipient, subject and text, parted by zero bytes;
// - one's own top entry, from results of Обычный, three bytes each (speed,
//   mistakes, characters).
// What goes out arrives as the program prepared it, or is refused with a
// reason the program tells the user; the server never answers it as a broken
// request.
#include "FuzzSupport.h"

#include "modes/BuiltInModes.h"
#include "online/Chat.h"
#include "online/Mail.h"
#include "online/OnlineTop.h"
#include "online/ReplyReader.h"
#include "online/ServiceRequests.h"
#include "online/TopCommand.h"
#include "storage/ModeName.h"
#include "util/Formatting.h"
#include "util/PlainText.h"

#include "ServerStore.h"
#include "Service.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace tesmi;

namespace {

const QString kWriter = QStringLiteral("fuzz_writer");
const QString kReader = QStringLiteral("fuzz_reader");

[[noreturn]] void broken(const char *promise)
{
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// One server for the whole run; each check reads only what its own request
// added, the newest entry.
server::Service &service()
{
    static QTemporaryDir dir;
    static const std::unique_ptr<server::ServerStore> store = server::OpenStore(dir.path(), QString());
    static server::Service service = [] {
        server::ServerConfig config;
        // Every input posts at once; the intervals have tests of their own.
        config.chatIntervalMs = 0;
        config.mailIntervalMs = 0;
        return server::Service(config, *store);
    }();
    return service;
}

// The reply's document as the program reads it; a refusal is a failed request.
std::optional<ReplyNode> exchange(const char *method, const QByteArray &target)
{
    const server::HttpReply reply = service().handle({method, target.toStdString(), {}, {}});
    if (reply.status != 200)
        return std::nullopt;
    try {
        return ParseReply(reply.body);
    } catch (const ReplyError &) {
        broken("the program reads every reply of the server");
    }
}

ReplyNode answered(const char *method, const QByteArray &target, const char *promise)
{
    std::optional<ReplyNode> reply = exchange(method, target);
    if (!reply)
        broken(promise);
    return *reply;
}

// The message field holds at most a line's length; a line that is not worth
// posting never goes out.
void chatLine(const QString &typed)
{
    const QString text = typed.left(kChatLineMaxLength);
    if (!WorthPosting(text))
        return;
    const QByteArray post = ChatPostTarget(kWriter, UnsendableAsSpaces(text));
    answered("GET", post, "the server takes every line the program posts");
    const ChatReply reply =
        ReadChatReply(answered("GET", ChatReadTarget(kWriter), "the server answers the chat's read"));
    if (reply.messages.isEmpty() || reply.messages.first().login != kWriter
        || reply.messages.first().text != UnsendableAsSpaces(text))
        broken("the line arrives as posted");
    StyleChatLine(reply.messages.first(), {kReader, kChatBlack});
}

QString newestText(MailFolder folder, const QString &login, const OutgoingLetter &letter, const char *promise)
{
    const MailListing listing =
        ReadMailList(answered("GET", MailListTarget(login, folder), "the server lists a folder"), folder);
    if (listing.letters.isEmpty() || listing.letters.first().subject != letter.subject)
        broken(promise);
    return listing.letters.first().text;
}

void letter(const QList<QByteArray> &fields)
{
    const QString recipient = QString::fromUtf8(fields.value(0));
    const QString subject = QString::fromUtf8(fields.value(1));
    const QString text = QString::fromUtf8(fields.mid(2).join('\0'));
    if (CheckNewLetter(recipient, subject, text))
        return;
    const OutgoingLetter prepared = PrepareLetter(recipient, subject, text);
    const std::optional<int> code =
        ReadActionCode(answered("GET", MailSendTarget(kWriter, prepared.recipient, prepared.text, prepared.subject),
                                "the server takes every letter the program sends"));
    if (!code || ActionMessage(MailAction::Send, *code).isEmpty())
        broken("a letter is sent or refused for a reason the program tells");
    if (*code != kLetterSentCode)
        return;
    if (prepared.recipient != kReader)
        broken("a letter reaches only the recipient named");
    if (newestText(MailFolder::Inbox, kReader, prepared, "the letter arrives") != prepared.text
        || newestText(MailFolder::Sent, kWriter, prepared, "the letter is kept as sent") != prepared.text)
        broken("the letter's text arrives as sent");
}

void topEntry(const std::uint8_t *data, std::size_t size)
{
    const auto db = fuzz::freshDatabase();
    Statement insert(*db, QStringLiteral("INSERT INTO %1 (time, speed, errorr, date, error) VALUES (?, ?, ?, ?, ?)")
                              .arg(QuoteIdentifier(ResultsTableName(kRegularMode))));
    for (std::size_t at = 0; at + 3 <= size; at += 3) {
        // The speed of a result the program keeps, and mistakes per characters
        // typed, as a race stores them.
        const int speed = data[at] * 1199 / 255;
        const int characters = 1 + data[at + 2];
        insert.run({"60", QString::number(speed), FormatFixed(double(data[at + 1]) / characters * 100, 3),
                    "09.12.2010 9:05:03", QString::number(data[at + 1])});
    }
    const TopEntry own = OwnTopEntry(*db, kRegularMode);
    const QString gameType = GameType(kRegularMode);
    answered("POST", TopWriteTarget(gameType, kWriter, own), "the server takes every summary the program sends");
    fuzz::World world;
    const TopTable table = TopTable::FromReply(
        answered("GET", TopReadTarget(gameType), "the server answers the top's read"), kWriter, world.guard);
    if (own.count == QStringLiteral("0"))
        return; // an entry never raced is not listed
    if (table.TopMark() == 0)
        broken("one's own entry is listed");
    const TopRow &row = table.rows().at(table.TopMark() - 1);
    if (row[kRecordColumn] != own.speed || row[kAverageSpeedColumn] != own.averageSpeed
        || row[kMistakesColumn] != own.averageMistakes || row[kMileageColumn] != own.count)
        broken("the top shows the summary as sent");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The recipient becomes a user the server knows by reading the chat.
    static const bool readerKnown = exchange("GET", ChatReadTarget(kReader)).has_value();
    if (!readerKnown)
        broken("the server answers the chat's read");
    const QByteArray rest = fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        chatLine(QString::fromUtf8(rest));
        break;
    case 1:
        letter(rest.split('\0'));
        break;
    case 2:
        topEntry(data + 1, size - 1);
        break;
    }
    return 0;
}
