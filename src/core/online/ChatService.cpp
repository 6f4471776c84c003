#include "online/ChatService.h"

#include "app/Version.h"
#include "online/ChatView.h"
#include "online/ReplyReader.h"
#include "online/ServiceAccess.h"
#include "online/ServiceRequests.h"

#include <QFile>

#include <optional>

namespace tesmi {

ChatService::ChatService(const AppPaths &paths, const Platform &platform, const AccessSwitch &accessSwitch,
                         ChatView &view, QObject *parent)
    : QObject(parent), paths_(paths), platform_(platform), accessSwitch_(accessSwitch), view_(view),
      transfer_(kHttpIdleSeconds, this)
{
}

void ChatService::ReadChat()
{
    if (!InternetAllowed(accessSwitch_.ticked(), platform_.desktop) || ChatBusy())
        return;
    request(ChatReadTarget(identity_.login), kChatReplyFile, [this](const QString &error) { readDone(error, true); });
}

void ChatService::PollChat()
{
    if (!platform_.desktop.connectionAvailable() || ChatBusy())
        return;
    request(ChatReadTarget(identity_.login), kChatReplyFile, [this](const QString &error) { readDone(error, false); });
}

void ChatService::PostChatMessage(const QString &text)
{
    if (!InternetAllowed(accessSwitch_.ticked(), platform_.desktop) || !WorthPosting(text))
        return;
    if (ChatBusy()) {
        view_.showBusyHint();
        return;
    }
    if (!request(ChatPostTarget(identity_.login, text), QString(),
                 [this, text](const QString &error) { postDone(error, text); }))
        return;
    view_.setPolling(false);
    view_.clearMessageField();
}

void ChatService::ChangeOwnColour(Rgb colour)
{
    identity_.ownColour = colour;
    view_.clearLines();
    ReadChat();
}

// False when nothing went out: no chat server is configured, or a request is
// under way.
bool ChatService::request(const QByteArray &target, const QString &replyFile, HttpTransfer::Done done)
{
    const ServerAddress server = ReadServerAddress(paths_, ServerKind::Chat);
    if (!server.configured())
        return false;
    return transfer_.get(server.url(target), replyFile.isEmpty() ? QString() : ReplyFilePath(paths_, replyFile),
                         std::move(done));
}

void ChatService::readDone(const QString &error, bool full)
{
    const QString path = ReplyFilePath(paths_, kChatReplyFile);
    std::optional<ChatReply> reply;
    if (error.isEmpty()) {
        try {
            reply = ReadChatReply(LoadReply(path));
        } catch (const ReplyError &) {
        }
    }
    QFile::remove(path);
    if (reply) {
        if (full)
            offerUpdate(*reply);
        ApplyChatReply(view_, *reply, identity_);
        if (full)
            view_.focusMessageField();
    }
    emit readFinished();
}

void ChatService::postDone(const QString &error, const QString &text)
{
    if (error.isEmpty())
        ReadChat();
    else
        view_.returnMessage(text); // not sent: the text is not lost with it
    view_.setPolling(true);
    emit postFinished();
}

void ChatService::offerUpdate(const ChatReply &reply)
{
    for (const QString &address : UpdateAddresses(reply, kProgramVersion)) {
        if (platform_.prompts.askYesNo(kUpdateQuestion, kUpdateCaption))
            platform_.desktop.openAddress(address);
    }
}

} // namespace tesmi
