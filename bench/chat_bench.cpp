// The chat's display update on a view that is already full: a reply of 50 new
// messages appended to the newest 2 000 lines and painted.
#include "online/Chat.h"
#include "online/ChatView.h"
#include "online/ChatWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

constexpr int kReplyMessages = 50;

// A reply whose messages are all newer than everything before it; newest first.
ChatReply replyAfter(qint64 &time)
{
    ChatReply reply;
    for (int i = 0; i < kReplyMessages; ++i)
        reply.messages.prepend({++time, QStringLiteral("racer_%1").arg(i % 7),
                                QStringLiteral("строка %1: Palmer, давай на Короткие тексты, кто первый?").arg(time)});
    reply.people = {{ChatGroup::Moderator, QStringLiteral("Kwentorbal")},
                    {ChatGroup::Member, QStringLiteral("Palmer")}};
    return reply;
}

void FiftyMessagesOntoTwoThousandLines(benchmark::State &state)
{
    ChatWindow window;
    window.resize(600, 300);
    window.enterLogin(QStringLiteral("Palmer"));
    window.show();
    const ChatIdentity me{QStringLiteral("Palmer"), 0x1070C0};
    qint64 time = 1364220000;
    while (window.lineCount() < kChatLineLimit)
        ApplyChatReply(window, replyAfter(time), me);
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        const ChatReply reply = replyAfter(time);
        state.ResumeTiming();
        ApplyChatReply(window, reply, me);
        QApplication::processEvents(); // the repaint
    }
}

BENCHMARK(FiftyMessagesOntoTwoThousandLines)->Unit(benchmark::kMillisecond);

} // namespace
