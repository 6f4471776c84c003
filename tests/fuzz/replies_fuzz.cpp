// The readers of the servers' replies: whatever bytes arrive as a chat reply,
// a mail list, a mail action's answer or a top, the reader either refuses them
// or gives back no more than the protocol lets a server send.
#include "FuzzSupport.h"

#include "online/Chat.h"
#include "online/Donation.h"
#include "online/Mail.h"
#include "online/OnlineTop.h"
#include "online/ReplyReader.h"
#include "online/ServiceConventions.h"
#include "platform/Termination.h"

#include <cstdlib>

using namespace tesmi;

namespace {

void readChat(const ReplyNode &root)
{
    const ChatReply reply = ReadChatReply(root);
    if (reply.messages.size() > kChatMessagesRead)
        std::abort();
    for (const ChatMessage &message : reply.messages)
        if (!IsShownServerTime(message.time))
            std::abort();
}

void readMail(const ReplyNode &root, MailFolder folder)
{
    const MailListing listing = ReadMailList(root, folder);
    if (listing.letters.size() > kLettersListed || listing.newCount < 0 || listing.newCount > listing.letters.size())
        std::abort();
    for (const MailLetter &letter : listing.letters)
        IsDonationReply(letter);
}

void readTop(const ReplyNode &root)
{
    fuzz::World world;
    const TopTable table = TopTable::FromReply(root, QStringLiteral("abc_1"), world.guard);
    if (table.TopMark() < 0 || table.TopMark() > table.rows().size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ReplyNode root;
    try {
        root = ParseReply(fuzz::bytes(data, size));
    } catch (const ReplyError &) {
        return 0;
    }
    const auto refusedOr = [](const auto &read) {
        try {
            read();
        } catch (const ReplyError &) {
        } catch (const TerminationRequested &) {
        }
    };
    refusedOr([&] { readChat(root); });
    refusedOr([&] { readMail(root, MailFolder::Inbox); });
    refusedOr([&] { readMail(root, MailFolder::Sent); });
    refusedOr([&] { ReadActionCode(root); });
    refusedOr([&] { readTop(root); });
    return 0;
}
