#pragma once

#include "online/Chat.h"
#include "online/HttpTransfer.h"
#include "platform/Platform.h"

#include <QObject>

#include <optional>

namespace tesmi {

class AccessSwitch;
class AppPaths;
class ChatView;

// The chat's side of the chat server: the full read, the poll, posting, and
// what a reply changes in the chat window. Every request runs on the chat's own
// client, off the user-interface thread, one at a time, and its reply is read
// there too: `ChatBusy` is that client's busy state, and the login goes into
// the request when it starts.
class ChatService : public QObject {
    Q_OBJECT
public:
    // `programLogin` is the program's copy of the user's login, read at every
    // request, so that a login set while the program runs is the chat's too.
    ChatService(const AppPaths &paths, const Platform &platform, const AccessSwitch &accessSwitch,
                const QString &programLogin, ChatView &view, QObject *parent = nullptr);

    // The login the requests carry and the own colour.
    ChatIdentity identity() const { return {login(), ownColour_}; }
    // The login confirmed in the chat window, used while the program has none.
    void setLogin(const QString &login) { chatLogin_ = login; }
    void setOwnColour(Rgb colour) { ownColour_ = colour; }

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
    QString login() const;
    bool request(const QByteArray &target, const QString &replyFile, HttpTransfer::Read read, HttpTransfer::Done done);
    bool read(bool full);
    void readDone(const QString &error, const std::optional<ChatReply> &reply, bool full);
    void postDone(const QString &error, const QString &text);
    QString troubleOf(const QString &error);
    void offerUpdate(const ChatReply &reply);

    const AppPaths &paths_;
    Platform platform_;
    const AccessSwitch &accessSwitch_;
    const QString &programLogin_;
    ChatView &view_;
    QString chatLogin_;
    Rgb ownColour_ = kChatBlack;
    HttpTransfer transfer_;
    // Why the server was not trusted, from the transfer, for the request ending now.
    QString untrusted_;
};

} // namespace tesmi
