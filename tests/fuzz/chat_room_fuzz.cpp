// The chat view fed by a simulated room. Each line of the input is posted to
// the room as "login: text" by that login; an empty line is a poll, which gives
// the view the room's newest messages as the server answers them. However the
// posts and polls fall, the view shows every message once and in order, as long
// as no more than one reply's worth is posted between two polls (the poller
// keeps up, as its three seconds and the posting limit make it do).
#include "FuzzSupport.h"

#include "online/Chat.h"
#include "online/ChatView.h"

#include "FakeChatView.h"

#include <cstdlib>

using namespace tesmi;

namespace {

constexpr qint64 kFirstTime = 1700000000;
constexpr int kMostSteps = 2000;

class Room {
public:
    void post(const QString &line)
    {
        // One second apart at least: no two messages of a login look the same.
        messages_.append({kFirstTime + messages_.size(), line.section(u':', 0, 0).left(kChatLoginMaxLength),
                          line.section(u':', 1).trimmed()});
        if (++sincePoll_ == kChatMessagesRead)
            poll();
    }

    void poll()
    {
        ChatReply reply;
        for (qsizetype i = messages_.size() - 1; i >= 0 && reply.messages.size() < kChatMessagesRead; --i)
            reply.messages.append(messages_[i]);
        ApplyChatReply(view_, reply, {QStringLiteral("abc_1")});
        sincePoll_ = 0;
    }

    void check() const
    {
        if (view_.lines.size() != messages_.size())
            std::abort();
        for (qsizetype i = 0; i < messages_.size(); ++i)
            if (view_.lines[i] != ChatLine(messages_[i]))
                std::abort();
    }

private:
    QList<ChatMessage> messages_; // oldest first
    fakes::FakeChatView view_;
    int sincePoll_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Room room;
    const QStringList steps = fuzz::lines(data, size);
    for (const QString &step : steps.mid(0, kMostSteps)) {
        if (step.isEmpty())
            room.poll();
        else
            room.post(step);
    }
    room.poll();
    room.check();
    return 0;
}
