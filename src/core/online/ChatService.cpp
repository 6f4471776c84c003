#include "online/ChatService.h"

#include "app/Version.h"
#include "online/ChatView.h"
#include "online/LoginKey.h"
#include "online/ReplyReader.h"
#include "online/ServerRefusal.h"
#include "online/ServiceAccess.h"
#include "online/ServiceRequests.h"
#include "util/PlainText.h"

#include <QFile>

#include <memory>

namespace tesmi {

namespace {

// A chat reply holds 20 short lines and the people present; a reply near this
// size is not one, and reading it would only cost memory.
constexpr HttpLimits kChatLimits{.maxReplyBytes = 1024 * 1024};

} // namespace

ChatService::ChatService(const AppPaths &paths, const Platform &platform, const AccessSwitch &accessSwitch,
                         const QString &programLogin, ChatView &view, QObject *parent)
    : QObject(parent), paths_(paths), platform_(platform), accessSwitch_(accessSwitch), programLogin_(programLogin),
      view_(view), transfer_(kChatLimits, this)
{
    connect(&transfer_, &HttpTransfer::untrusted, this, [this](const QString &why) { untrusted_ = why; });
}

QString ChatService::login() const
{
    return programLogin_.isEmpty() ? chatLogin_ : programLogin_;
}

void ChatService::ReadChat()
{
    if (!InternetAllowed(accessSwitch_.ticked(), platform_.desktop) || ChatBusy())
        return;
    read(true);
}

void ChatService::PollChat()
{
    if (!platform_.desktop.connectionAvailable() || ChatBusy())
        return;
    read(false);
}

bool ChatService::read(bool full)
{
    // Filled on the request's thread, read on this one once the request has ended.
    auto reply = std::make_shared<std::optional<ChatReply>>();
    return request(
        ChatReadTarget(login()), kChatReplyFile,
        [reply](const QByteArray &body) { *reply = ReadChatReply(ParseReply(body)); },
        [this, reply, full](const QString &error) { readDone(error, *reply, full); });
}

void ChatService::PostChatMessage(const QString &text)
{
    if (!InternetAllowed(accessSwitch_.ticked(), platform_.desktop) || !WorthPosting(text))
        return;
    if (ChatBusy()) {
        view_.showBusyHint();
        return;
    }
    // A pasted tab (or U+FFFF) would make the server refuse the whole line.
    if (!request(ChatPostTarget(login(), UnsendableAsSpaces(text)), QString(), {},
                 [this, text](const QString &error) { postDone(error, text); }))
        return;
    view_.setPolling(false);
    view_.clearMessageField();
}

void ChatService::ChangeOwnColour(Rgb colour)
{
    ownColour_ = colour;
    view_.clearLines();
    ReadChat();
}

// False when nothing went out: no chat server is configured, or a request is
// under way.
bool ChatService::request(const QByteArray &target, const QString &replyFile, HttpTransfer::Read read,
                          HttpTransfer::Done done)
{
    const ServerAddress server = ReadServerAddress(paths_, ServerKind::Chat);
    if (!server.configured() || transfer_.busy())
        return false;
    transfer_.setLoginKey(login().isEmpty() ? QByteArray() : LoginKeyStore(paths_).readOrMake());
    return transfer_.get(server, target, replyFile.isEmpty() ? QString() : ReplyFilePath(paths_, replyFile),
                         std::move(read), std::move(done));
}

void ChatService::readDone(const QString &error, const std::optional<ChatReply> &reply, bool full)
{
    QFile::remove(ReplyFilePath(paths_, kChatReplyFile));
    view_.showServerTrouble(error.isEmpty() ? QString() : troubleOf(error));
    if (reply) {
        if (full)
            offerUpdate(*reply);
        ApplyChatReply(view_, *reply, identity());
        if (full)
            view_.focusMessageField();
    }
    emit readFinished();
}

void ChatService::postDone(const QString &error, const QString &text)
{
    if (error.isEmpty()) {
        ReadChat();
    } else {
        view_.returnMessage(text); // not sent: the text is not lost with it
        if (const QString trouble = troubleOf(error); trouble != kChatServerTrouble)
            view_.showServerTrouble(trouble);
    }
    view_.setPolling(true);
    emit postFinished();
}

// An untrusted server and a server's refusal are said in their own words.
QString ChatService::troubleOf(const QString &error)
{
    const QString untrusted = std::exchange(untrusted_, QString());
    return untrusted.isEmpty() && !IsServerRefusal(error) ? kChatServerTrouble : error;
}

void ChatService::offerUpdate(const ChatReply &reply)
{
    for (const QString &address : UpdateAddresses(reply, kProgramVersion)) {
        if (platform_.prompts.askYesNo(kUpdateQuestion, kUpdateCaption))
            platform_.desktop.openAddress(address);
    }
}

} // namespace tesmi
