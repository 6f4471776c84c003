#pragma once

#include "online/Chat.h"

namespace tesmi {

// The chat window as the chat's rules drive it.
class ChatView {
public:
    virtual ~ChatView() = default;

    // The lines of the message view, oldest first.
    virtual int lineCount() const = 0;
    virtual QString lineAt(int index) const = 0;
    // Appends the lines, dropping the oldest ones beyond kChatLineLimit.
    virtual void appendLines(const QList<StyledChatLine> &lines) = 0;
    virtual void clearLines() = 0;
    // Moves the caret to the end; scrolls there unless the view holds the focus.
    virtual void showEnd() = 0;
    virtual void showPeople(const QStringList &items) = 0;

    virtual void showBusyHint() = 0;
    // Says, while it lasts, why the chat server does not answer: a read has
    // failed, its deadline passed, its reply could not be read or the server
    // is not trusted. Empty: the trouble is over.
    virtual void showServerTrouble(const QString &why) = 0;
    virtual void focusMessageField() = 0;
    virtual void clearMessageField() = 0;
    // A message that could not be sent goes back into the message field,
    // unless another one has been typed there since.
    virtual void returnMessage(const QString &text) = 0;
    // Timer1, which calls PollChat every 3 seconds.
    virtual void setPolling(bool on) = 0;
};

// The display update: the people list replaced, the messages the view lacks
// appended oldest first, the view shown at its end. A reply with nothing new
// leaves the view untouched.
void ApplyChatReply(ChatView &view, const ChatReply &reply, const ChatIdentity &me);

} // namespace tesmi
