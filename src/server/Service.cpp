/*
 * Turns each decoded HTTP request into a reply and also serves the operator's command-line
 * actions. handle bounds the target, decodes it and routes by path and method to one handler. Each
 * handler that acts for a user first calls identify, which checks the login, its access token,
 * lookalikes of protected names and key ownership. Any Refusal thrown below becomes a plain reply
 * with its status, and a StoreError becomes a logged 500. sendLetter and say reuse the same checks
 * but return an empty string on success or the reason otherwise, and they apply no rate limit.
 */
#include "Service.h"

#include "QueryDecoding.h"
#include "Userbars.h"

#include "online/ServiceConventions.h"
#include "online/ServiceRequests.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace tesmi::server {

namespace {

// handle checks this before decoding, so an oversized target gets 414 and never reaches
// DecodeTarget.
constexpr size_t kMaxTargetBytes = 8192;
constexpr int kChatLinesShown = 20;
constexpr int kLettersListed = 100;
// The chat, subject and letter limits are counted in code points by length(); subject and letter
// text are measured after trimming, chat lines are not.
constexpr int kMaxChatLine = 300;
constexpr int kMaxSubject = 40;
constexpr int kMaxLetterText = 1000;
// Caps how often one login's presence reaches the store; notePresence lowers it to half the
// configured presence window when that is shorter.
constexpr qint64 kPresenceRefreshSeconds = 5;
// The program itself wipes a mode's results when a race reaches 1200 зн/мин.
constexpr qint64 kFastestSpeed = 1199;

// The outcomes of the mail actions. 7 to 9, 13, 14 and 16 to 18 are the ones
// the program knows; the others it shows nothing for.
enum MailCode {
    kFieldEmpty = 7,
    kUnknownRecipient = 8,
    kSent = 9,
    kTooManyLetters = 10,
    kTooLong = 11,
    kMarkedRead = 12,
    kReadNotFound = 13,
    kDeleteFailed = 14,
    kDeleteNotFound = 16,
    kDeleted = 17,
    kReadFailed = 18,
};

// kReadNotFound and kDeleteNotFound share one text; kReadFailed, kDeleteFailed and any unlisted
// code fall to "server error".
QString meaning(int code)
{
    switch (code) {
    case kFieldEmpty:
        return QStringLiteral("a field is empty");
    case kUnknownRecipient:
        return QStringLiteral("no such recipient");
    case kSent:
        return QStringLiteral("sent");
    case kTooManyLetters:
        return QStringLiteral("too many letters, try again later");
    case kTooLong:
        return QStringLiteral("the subject or the text is too long");
    case kMarkedRead:
        return QStringLiteral("marked read");
    case kReadNotFound:
    case kDeleteNotFound:
        return QStringLiteral("no such letter");
    case kDeleted:
        return QStringLiteral("deleted");
    default:
        return QStringLiteral("server error");
    }
}

// A request refused as a whole: an HTTP error status and the reason.
class Refusal : public std::runtime_error {
public:
    // handle catches this and answers PlainReply(status, reason), so handlers can refuse from any
    // depth.
    Refusal(int status, const std::string &reason) : std::runtime_error(reason), status(status) {}
    int status;
};

// Whole seconds, used for stored times and presence; rate limits use nowMs instead.
qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Limits count in wall-clock time: the processes that share a database share
// no other clock.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

int length(const QString &text)
{
    // Code points, not UTF-16 units: a character outside the BMP counts once here, though
    // QString::size would count it twice.
    return int(text.toUcs4().size());
}

// What an XML document can carry: no control characters (bar the line breaks
// and tabs a letter may hold) and no non-characters.
bool storable(const QString &text, bool lineBreaks)
{
    for (const char32_t c : text.toUcs4()) {
        const bool whitespace = c == U'\n' || c == U'\r' || c == U'\t';
        // With lineBreaks false even a tab is refused; with it true, "\n", "\r" and "\t" pass, but
        // other characters below 0x20 and 0x7F still fail.
        if ((c < 0x20 && !(lineBreaks && whitespace)) || c == 0x7F || c == 0xFFFE || c == 0xFFFF)
            return false;
    }
    return true;
}

void requireStorable(const QString &text, bool lineBreaks)
{
    if (!storable(text, lineBreaks))
        throw Refusal(400, refusal::kControlCharacters);
}

bool matches(const char *pattern, const QString &value)
{
    // anchoredPattern makes the whole value match, so "12a" fails "[0-9]{1,6}".
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(value).hasMatch();
}

qint64 number(const QString &value, const char *pattern, const char *key)
{
    // Each caller's pattern caps the digit count, so toLongLong cannot overflow: even 18 nines is
    // below the qint64 maximum.
    if (!matches(pattern, value))
        throw Refusal(400, std::string("\"") + key + "\" is not a valid number");
    return value.toLongLong();
}

void requireValidLogin(const QString &login)
{
    if (!IsValidLogin(login))
        throw Refusal(400, refusal::kLoginForm);
}

} // namespace

// The method, the decoded target and the raw login-key header, as the handlers need them.
struct Service::Request {
    std::string method;
    DecodedTarget target;
    std::string loginKey;
};

Service::Service(ServerConfig config, ServerStore &store, QString userbarFolder)
    : config_(std::move(config)), store_(store), userbarFolder_(std::move(userbarFolder))
{
}

HttpReply Service::handle(const HttpRequest &received)
{
    const std::string &method = received.method;
    try {
        if (received.target.size() > kMaxTargetBytes)
            throw Refusal(414, refusal::kTargetTooLong);
        const Request request{method, DecodeTarget(received.target), received.loginKey};
        const std::string &path = request.target.path;
        // A different path returns false so the next route is tried; the right path with the wrong
        // method throws 405, so a known path never ends in 404.
        const auto route = [&](const char *routePath, const char *routeMethod) {
            if (path != routePath)
                return false;
            if (method != routeMethod)
                throw Refusal(405, std::string("use ") + routeMethod);
            return true;
        };
        // Pictures are read by GET without the service (see ServeUserbar).
        if (path.starts_with(kUserbarFolderPath)) {
            if (method != "PUT")
                throw Refusal(405, "use GET or PUT");
            return uploadUserbar(request, received.body);
        }
        if (route(kChatReadPath, "GET"))
            return readChat(request);
        if (route(kChatPostPath, "GET"))
            return postToChat(request);
        if (route(kTopWritePath, "POST"))
            return writeTop(request);
        if (route(kTopReadPath, "GET"))
            return readTop(request);
        if (route(kMailPath, "GET"))
            return mail(request);
        if (route(kDonationPagePath, "GET"))
            return donationPage();
        if (route("/TT/ping", "GET"))
            return {200, "<ok/>\n"};
        throw Refusal(404, "no such page");
    } catch (const Refusal &refusal) {
        return PlainReply(refusal.status, refusal.what());
    } catch (const BadRequest &bad) {
        return PlainReply(400, bad.what());
    } catch (const StoreError &error) {
        std::fprintf(stderr, "tesmi-server: %s\n", error.what());
        return PlainReply(500, "server error");
    }
}

QString Service::identify(const Request &request)
{
    // The order matters: form, access token, protected names and key ownership are all checked
    // before rememberUser, so a refused request never makes a login known, and known logins are
    // the only ones letterCode accepts as recipients.
    const QString login = request.target.value(QStringLiteral("login"));
    requireValidLogin(login);
    if (request.target.value(QStringLiteral("access")) != AccessToken(login))
        throw Refusal(403, refusal::kAccessMismatch);
    if (isProtected(login))
        throw Refusal(403, refusal::kProtectedLogin);
    requireOwner(login, request.loginKey);
    store_.rememberUser(login, now());
    return login;
}

// Trust on first use: the first key a login arrives with is its owner's.
void Service::requireOwner(const QString &login, const std::string &key)
{
    // Without a key a request passes only when the server does not require keys and no key has yet
    // taken the login; with one, the key must have the right form and claimLogin must accept it.
    if (key.empty()) {
        if (config_.requireKey)
            throw Refusal(kLoginRefusedStatus,
                          std::string("this server takes only requests with a ") + kLoginKeyHeader + " header");
        if (store_.hasKey(login))
            throw Refusal(kLoginRefusedStatus,
                          "this login belongs to a key; send it in the header " + std::string(kLoginKeyHeader));
        return;
    }
    const QByteArray given = QByteArray::fromStdString(key);
    if (!IsValidLoginKey(given))
        throw Refusal(400, refusal::kLoginKeyForm);
    if (!store_.claimLogin(login, given))
        throw Refusal(kLoginRefusedStatus, "this login belongs to another key");
}

bool Service::isModerator(const QString &login) const
{
    // kModeratorLogin matches in any case; other moderators come from the configuration.
    return login.compare(kModeratorLogin, Qt::CaseInsensitive) == 0 || config_.isModerator(login);
}

// Every login the program shows in a way of its own, and every login that looks
// like one of them, so that no one can pass for the administrator, the helper,
// the room's announcements or a moderator.
bool Service::isProtected(const QString &login) const
{
    // Lookalike keys are compared, so any login mapping to the same key as a protected name is
    // refused; this includes every configured moderator, whom identify therefore refuses too.
    const QString key = LoginLookalikeKey(login);
    QStringList protectedLogins = config_.moderators;
    protectedLogins << kModeratorLogin << kHelperLogin << kSystemAuthor;
    return std::any_of(protectedLogins.cbegin(), protectedLogins.cend(),
                       [&key](const QString &other) { return LoginLookalikeKey(other) == key; });
}

bool Service::isBanned(const QString &login, const QStringList &storedBans) const
{
    // Banned either in the configuration or in the store, in any case.
    return config_.banned.contains(login, Qt::CaseInsensitive) || storedBans.contains(login, Qt::CaseInsensitive);
}

void Service::notePresence(const QString &login, qint64 time)
{
    // Stored again well within the time a reader counts as present.
    const qint64 refresh = std::min<qint64>(kPresenceRefreshSeconds, config_.presenceSeconds / 2);
    {
        // The lock covers only this process's map; the store write happens after it is released.
        const std::lock_guard lock(presenceMutex_);
        const auto stored = presenceStored_.constFind(login);
        if (stored != presenceStored_.cend() && time - *stored < refresh)
            return;
        presenceStored_.insert(login, time);
    }
    store_.notePresence(login, time);
}

QList<Person> Service::presentPeople(const ChatSnapshot &chat) const
{
    QList<Person> people;
    for (const QString &login : chat.present) {
        // The system author may appear among the present but is never listed as a person.
        if (login == kSystemAuthor)
            continue;
        // A moderator is shown as such even when banned.
        const QString group = isModerator(login)           ? QStringLiteral("moder")
                              : isBanned(login, chat.bans) ? QStringLiteral("banned")
                                                           : QStringLiteral("member");
        people.append({group, login});
    }
    return people;
}

HttpReply Service::readChat(const Request &request)
{
    const QString login = identify(request);
    const qint64 time = now();
    notePresence(login, time);
    // Presence counts back from now, e.g. now 1000 with presenceSeconds 60 lists those seen since
    // 940.
    const ChatSnapshot chat = store_.readChat(kChatLinesShown, time - config_.presenceSeconds);
    return {200, ChatReply(time, {config_.newestVersion, config_.downloadUrl}, chat.newestFirst, presentPeople(chat))};
}

HttpReply Service::postToChat(const Request &request)
{
    const QString login = identify(request);
    // Bans are read from the store on every post, before the text is checked.
    if (isBanned(login, store_.bans()))
        throw Refusal(403, refusal::kBanned);
    const QString text = request.target.value(QStringLiteral("text"));
    // Not trimmed, so a line of spaces passes as long as it is not empty.
    if (text.isEmpty() || length(text) > kMaxChatLine)
        throw Refusal(400, refusal::kChatLineLength);
    requireStorable(text, false);
    // The Turn carries the wall-clock milliseconds and the configured chat interval; a refused
    // turn stores nothing and answers 429.
    if (!store_.addChatLine({now(), login, text}, {nowMs(), config_.chatIntervalMs}))
        throw Refusal(429, refusal::kChatTooFast);
    return {200, ActionReply(QStringLiteral("postMessage"), 0, QStringLiteral("posted"))};
}

HttpReply Service::writeTop(const Request &request)
{
    const QString login = identify(request);
    const DecodedTarget &values = request.target;
    const QString gameType = values.value(QStringLiteral("gametype"));
    if (!kTopGameTypes.contains(gameType))
        throw Refusal(400, refusal::kUnknownGameType);
    // Six digits would allow 999999, but kFastestSpeed then refuses anything above 1199.
    const char *speedPattern = "[0-9]{1,6}";
    TopRow row;
    row.login = login;
    row.speed = number(values.value(QStringLiteral("speed")), speedPattern, "speed");
    row.averageSpeed = number(values.value(QStringLiteral("avg_speed")), speedPattern, "avg_speed");
    row.count = number(values.value(QStringLiteral("count")), "[0-9]{1,9}", "count");
    if (row.speed > kFastestSpeed || row.averageSpeed > kFastestSpeed)
        throw Refusal(400, refusal::kInhumanSpeed);
    row.averageMistakes = values.value(QStringLiteral("avg_errors"));
    // A comma decimal such as "3", "12,5" or "100,00"; "999" fits the pattern but 999 > 100 is
    // refused, and the value is stored with its comma as given.
    if (!matches("[0-9]{1,3}(,[0-9]{1,2})?", row.averageMistakes)
        || QString(row.averageMistakes).replace(u',', u'.').toDouble() > 100)
        throw Refusal(400, refusal::kMistakeRate);
    store_.writeTop(gameType, row, now());
    return {200, ActionReply(QStringLiteral("write"), 0, QStringLiteral("stored"))};
}

HttpReply Service::readTop(const Request &request)
{
    // Reading the top needs no identify, so anyone may read it.
    const QString gameType = request.target.value(QStringLiteral("gametype"));
    if (!kTopGameTypes.contains(gameType))
        throw Refusal(400, refusal::kUnknownGameType);
    return {200, TopReply(store_.readTop(gameType))};
}

int Service::letterCode(const QString &from, const QString &to, const QString &subject, const QString &text,
                        const Turn &turn)
{
    // Control characters refuse the whole request with 400, unlike the other letter problems,
    // which come back as codes.
    requireStorable(subject, false);
    requireStorable(text, true);
    if (to.trimmed().isEmpty() || subject.trimmed().isEmpty() || text.trimmed().isEmpty())
        return kFieldEmpty;
    // A recipient must be a valid login and either known to the store or a moderator.
    if (!IsValidLogin(to) || !(store_.knownUser(to) || isModerator(to)))
        return kUnknownRecipient;
    // Lengths are taken after trimming, but the subject and text are stored as given.
    if (length(subject.trimmed()) > kMaxSubject || length(text.trimmed()) > kMaxLetterText)
        return kTooLong;
    // The store returns false when the sender's turn has not come, which the program sees as too
    // many letters.
    return store_.sendLetter(from, to, subject, text, now(), turn) ? kSent : kTooManyLetters;
}

HttpReply Service::mail(const Request &request)
{
    const QString login = identify(request);
    const DecodedTarget &values = request.target;
    const QString action = values.value(QStringLiteral("action"));
    if (action == QStringLiteral("getListMsg")) {
        const QString folder = values.value(QStringLiteral("folder"));
        if (folder != QStringLiteral("in") && folder != QStringLiteral("out"))
            throw Refusal(400, "the folder is \"in\" or \"out\"");
        return letterList(login, folder == QStringLiteral("in") ? Folder::Inbox : Folder::Sent);
    }
    if (action == QStringLiteral("writeMsg")) {
        // The recipient is trimmed here; the turn carries the mail interval.
        const int code =
            letterCode(login, values.value(QStringLiteral("to")).trimmed(), values.value(QStringLiteral("theme")),
                       values.value(QStringLiteral("text")), {nowMs(), config_.mailIntervalMs});
        return {200, ActionReply(action, code, meaning(code))};
    }
    if (action != QStringLiteral("readMsg") && action != QStringLiteral("removeMsg"))
        throw Refusal(400, "unknown action");
    // Up to 18 digits, which always fits a qint64.
    const qint64 id = number(values.value(QStringLiteral("msg_id")), "[0-9]{1,18}", "msg_id");
    const bool read = action == QStringLiteral("readMsg");
    int code = 0;
    // A StoreError is caught here rather than in handle, so the program gets a 200 with
    // kReadFailed or kDeleteFailed instead of a 500.
    try {
        const LetterChange change = read ? store_.markRead(login, id) : store_.removeLetter(login, id);
        code =
            change == LetterChange::Done ? (read ? kMarkedRead : kDeleted) : (read ? kReadNotFound : kDeleteNotFound);
    } catch (const StoreError &error) {
        std::fprintf(stderr, "tesmi-server: %s\n", error.what());
        code = read ? kReadFailed : kDeleteFailed;
    }
    return {200, ActionReply(action, code, meaning(code))};
}

HttpReply Service::letterList(const QString &login, Folder folder)
{
    // The key joins folder and login, e.g. "in alice" or "out alice", so each folder of each login
    // has its own key.
    const QString key = (folder == Folder::Inbox ? QStringLiteral("in ") : QStringLiteral("out ")) + login;
    return {200, lists_.get(
                     key, [&] { return MailListReply(login, folder, store_.letters(login, folder, kLettersListed)); })};
}

HttpReply Service::uploadUserbar(const Request &request, const QByteArray &picture)
{
    const QString login = identify(request);
    const QString name = UserbarName(request.target.path);
    // After identify, a user may only write their own picture, e.g. login bob may write only
    // bob.png.
    if (name != login + QStringLiteral(".png"))
        throw Refusal(403, refusal::kOthersUserbar);
    if (!IsUserbarPicture(picture))
        throw Refusal(400, refusal::kUserbarPicture);
    // With no folder configured this throws a StoreError, which handle turns into a 500.
    if (userbarFolder_.isEmpty() || !StoreUserbar(userbarFolder_, name, picture))
        throw StoreError("cannot write the userbar " + name.toStdString());
    return {200, ActionReply(QStringLiteral("upload"), 0, QStringLiteral("stored"))};
}

HttpReply Service::donationPage() const
{
    const QString title = QStringLiteral("Поддержать проект");
    // Without a donation address the page says, in Russian, that this server takes no donations;
    // otherwise it thanks the reader and links to the address.
    if (config_.donationUrl.isEmpty())
        return {200, HtmlPage(title, QStringLiteral("Этот сервер не принимает пожертвований."), QString()),
                "text/html; charset=utf-8"};
    return {200,
            HtmlPage(title, QStringLiteral("Спасибо, что решили поддержать проект! Перейдите по ссылке:"),
                     config_.donationUrl),
            "text/html; charset=utf-8"};
}

CommandOutcome Service::sendLetter(const QString &from, const QString &to, const QString &subject, const QString &text)
{
    if (!IsValidLogin(from))
        return QStringLiteral("the sender is not a valid login");
    // Checked here so that the requireStorable calls inside letterCode cannot throw at the command
    // line.
    if (!storable(subject, false) || !storable(text, true))
        return QStringLiteral("the subject or the text holds control characters");
    // The sender becomes known before the letter is sent, so recipients can answer.
    store_.rememberUser(from, now());
    // The letter rate is for the programs, not the server's operator.
    const int outcome = letterCode(from, to.trimmed(), subject, text, {});
    // An empty string means sent; anything else is the outcome's text.
    return outcome == kSent ? QString() : meaning(outcome);
}

CommandOutcome Service::say(const QString &login, const QString &text)
{
    if (!IsValidLogin(login))
        return QStringLiteral("not a valid login");
    if (text.isEmpty() || length(text) > kMaxChatLine)
        return QString::fromLatin1(refusal::kChatLineLength);
    if (!storable(text, false))
        return QString::fromLatin1(refusal::kControlCharacters);
    // The result is ignored because an empty Turn never refuses; no identify and no ban check
    // apply to the operator.
    store_.addChatLine({now(), login, text});
    return QString();
}

} // namespace tesmi::server
