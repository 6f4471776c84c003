#include "online/ChatView.h"

namespace tesmi {

namespace {

// The view's last line beginning with "[" joined with the lines below it (the
// whole last line when none begins so).
QString chatTail(const ChatView &view)
{
    const int count = view.lineCount();
    int first = count - 1;
    while (first > 0 && !view.lineAt(first).startsWith(u'['))
        --first;
    if (first >= 0 && !view.lineAt(first).startsWith(u'['))
        first = count - 1;
    QString tail;
    for (int i = std::max(first, 0); i < count; ++i)
        tail += view.lineAt(i);
    return tail;
}

} // namespace

void ApplyChatReply(ChatView &view, const ChatReply &reply, const ChatIdentity &me)
{
    view.showPeople(ChatPeopleItems(reply.people));
    const int count = view.lineCount();
    const QString lastLine = count > 0 ? view.lineAt(count - 1) : QString();
    const int fresh = NewMessageCount(reply.messages, chatTail(view), lastLine);
    if (fresh == 0)
        return;
    QList<StyledChatLine> lines;
    lines.reserve(fresh);
    for (int i = fresh - 1; i >= 0; --i)
        lines.append(StyleChatLine(reply.messages[i], me));
    view.appendLines(lines);
    view.showEnd();
}

} // namespace tesmi
