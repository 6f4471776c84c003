#pragma once

#include "online/Chat.h"
#include "online/HttpTransfer.h"
#include "platform/Platform.h"

#include <QObject>

namespace tesmi {

class AccessSwitch;
class AppPaths;
class ChatView;

// The chat's side of the chat server: the full read, the poll, posting, and
// what a reply changes in the chat window. Every request runs on the chat's own
// client, off the user-interface thread, one at a time: `ChatBusy` is that
// client's busy state, and the login goes into the request when it starts.
class ChatService : public QObject {
    Q_OBJECT
public:
    ChatService(const AppPaths &paths, const Platform &platform, const AccessSwitch &accessSwitch, ChatView &view,
                QObject *parent = nullptr);

    const ChatIdentity &identity() const { return identity_; }
    // The confirmed chat login.
    void setLogin(const QString &login) { identity_.login = login; }
    void setOwnColour(Rgb colour) { identity_.ownColour = colour; }

    bool ChatBusy() const { return transfer_.busy(); }

    // The read when the chat opens and after a post: it also asks about a newer
    // version of the program and puts the focus into the message field.
    void ReadChat();
    // Timer1's read: only the connection is tested, not the access switch.
    void PollChat();
    void PostChatMessage(const QString &text);
    // The view is emptied and filled again in the new colour.
    void ChangeOwnColour(Rgb colour);

signals:
    // A read has ended, whatever its outcome.
    void readFinished();
    // A post has ended, whatever its outcome.
    void postFinished();

private:
    bool request(const QByteArray &target, const QString &replyFile, HttpTransfer::Done done);
    void readDone(const QString &error, bool full);
    void postDone(const QString &error, const QString &text);
    void offerUpdate(const ChatReply &reply);

    const AppPaths &paths_;
    Platform platform_;
    const AccessSwitch &accessSwitch_;
    ChatView &view_;
    ChatIdentity identity_;
    HttpTransfer transfer_;
};

} // namespace tesmi
