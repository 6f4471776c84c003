/*
 * Runs every mail request of one user through a single first-in, first-out queue on one
 * HttpTransfer, one request at a time. request() appends, startNext() starts the front entry when
 * nothing is running, and finish() pops that entry, deletes its reply file, calls its callback and
 * starts the next. The callbacks turn replies into folder lists, open, delete and send outcomes
 * and donation credits, and report them to the owner through signals and to the user through
 * platform prompts. refused_ and refusal_ are set by a finished transfer just before its callback
 * runs; when no server is configured they keep the previous request's values.
 */
#include "online/MailService.h"

#include "online/Donation.h"
#include "online/LoginKey.h"
#include "online/ServerRefusal.h"
#include "online/ServiceAccess.h"
#include "online/ServiceConventions.h"
#include "platform/Platform.h"

#include <QFile>

#include <memory>

namespace tesmi {

namespace {

// A list of a hundred letters of a thousand characters each is well under this;
// a reply near it is not an honest one, and reading it would only cost memory.
constexpr HttpLimits kMailLimits{.maxReplyBytes = 1024 * 1024};

} // namespace

// Both captions start with the non-empty wording (count 1), so a folder that was never listed does
// not show the "no letters" caption.
MailService::MailService(Database &db, const AppPaths &paths, const Platform &platform,
                         const AccessSwitch &accessSwitch, const QString &login, std::function<bool()> raceActive,
                         QObject *parent)
    : QObject(parent), db_(db), paths_(paths), platform_(platform), accessSwitch_(accessSwitch), login_(login),
      raceActive_(std::move(raceActive)), transfer_(kMailLimits, this),
      inboxCaption_(FolderCaption(MailFolder::Inbox, 1)), sentCaption_(FolderCaption(MailFolder::Sent, 1))
{
    // Told once, not at every background refresh, until a request gets through again.
    connect(&transfer_, &HttpTransfer::untrusted, this, [this](const QString &why) {
        // std::exchange returns the old flag, so only the first untrusted report since the last
        // successful reply reaches the user.
        if (!std::exchange(untrustedTold_, true))
            message(why);
    });
}

const QList<MailLetter> &MailService::letters(MailFolder folder) const
{
    return folder == MailFolder::Inbox ? inbox_ : sent_;
}

QString MailService::caption(MailFolder folder) const
{
    return folder == MailFolder::Inbox ? inboxCaption_ : sentCaption_;
}

void MailService::request(QByteArray target, const QString &replyFile, Done done)
{
    // A request made while another runs only waits here; finish() starts it later.
    queue_.push_back({std::move(target), replyFile, std::move(done)});
    startNext();
}

void MailService::startNext()
{
    if (running_ || queue_.empty())
        return;
    // running_ is set before either branch, so requests made during the queued failure still wait
    // behind it.
    running_ = true;
    const Request &next = queue_.front();
    const ServerAddress server = ReadServerAddress(paths_, ServerKind::Service);
    if (!server.configured()) {
        // Fails as a request does: later, never inside the call that asked.
        QMetaObject::invokeMethod(
            this, [this] { finish(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    // Parsed on the request's thread, handed over on this one when it ends.
    auto reply = std::make_shared<std::optional<ReplyNode>>();
    // With an empty login an empty key is sent and the key store is neither read nor written.
    transfer_.setLoginKey(login_.isEmpty() ? QByteArray() : LoginKeyStore(paths_).readOrMake());
    transfer_.get(
        server, next.target, ReplyFilePath(paths_, next.replyFile),
        [reply](const QByteArray &body) { *reply = ParseReply(body); },
        [this, reply](const QString &error) {
            // Set before finish() so that the callback it runs reads this request's outcome.
            refused_ = IsLoginRefusal(error);
            refusal_ = IsServerRefusal(error) ? error : QString();
            // Any error discards a body that was already parsed.
            finish(error.isEmpty() ? *reply : std::nullopt);
        });
}

void MailService::finish(const std::optional<ReplyNode> &reply)
{
    // running_ is cleared before the callback runs, so a request made inside the callback starts
    // the queue's next entry at once and the trailing startNext() then returns.
    const Request done = std::move(queue_.front());
    queue_.pop_front();
    running_ = false;
    if (reply)
        untrustedTold_ = false;
    // The reply file is removed whether the request succeeded or failed.
    QFile::remove(ReplyFilePath(paths_, done.replyFile));
    done.done(reply);
    startNext();
}

void MailService::RefreshMail()
{
    // refreshing_ stays true until the sent folder's reply arrives, so overlapping calls are
    // dropped instead of queued.
    if (refreshing_)
        return;
    refreshing_ = true;
    emit refreshStarted();
    // The inbox is queued first; folderReplied returns early for the inbox and ends the refresh
    // only on the sent folder's reply.
    listFolder(MailFolder::Inbox);
    listFolder(MailFolder::Sent);
}

bool MailService::BackgroundRefresh()
{
    // A refresh that is already running still makes this return true, because RefreshMail ignores
    // the repeat without a word.
    if (raceActive_() || !InternetAllowed(accessSwitch_.ticked(), platform_.desktop) || login_.isEmpty())
        return false;
    RefreshMail();
    return true;
}

void MailService::listFolder(MailFolder folder)
{
    request(MailListTarget(login_, folder), kMailListReplyFile,
            [this, folder](const std::optional<ReplyNode> &reply) { folderReplied(folder, reply); });
}

void MailService::folderReplied(MailFolder folder, const std::optional<ReplyNode> &reply)
{
    // Said once, not at every background refresh, until the login works again.
    if (folder == MailFolder::Inbox && refused_ != refusalShown_) {
        // Only inbox replies update the shown flag, and the message appears only on a change to
        // refused; a later accepted login resets the flag, so the next refusal is told again.
        refusalShown_ = refused_;
        if (refused_)
            message(kLoginTakenMessage);
    }
    QList<MailLetter> &letters = folder == MailFolder::Inbox ? inbox_ : sent_;
    // A failed list leaves the folder empty and its caption as it was.
    const MailListing listing = reply ? ReadMailList(*reply, folder) : MailListing{{}, 0, false};
    letters = listing.letters;
    // A failed inbox list empties the letters but keeps the previous unread count.
    if (reply && folder == MailFolder::Inbox)
        newMailCount_ = listing.newCount;
    // Failed lists and lists cut short at a bad time keep the previous caption.
    if (listing.complete)
        (folder == MailFolder::Inbox ? inboxCaption_ : sentCaption_) = FolderCaption(folder, int(letters.size()));
    emit folderListed(folder);
    if (folder == MailFolder::Inbox) {
        // The lowest of several answers on the screen is the one credited.
        QString answer;
        // The loop keeps overwriting the match, so the matching letter furthest down the list
        // wins.
        for (const MailLetter &letter : letters)
            if (IsDonationReply(letter))
                answer = letter.id;
        // Skipping the id whose deletion is under way keeps a refresh during DonationCredit from
        // queuing the same answer again; a different id replaces any id already waiting.
        if (!answer.isEmpty() && answer != creditRunning_) {
            creditId_ = answer;
            emit creditSoon();
        }
        return;
    }
    // Only the sent folder's reply ends the refresh.
    refreshing_ = false;
    emit refreshed();
}

void MailService::OpenMail(MailFolder folder, int index)
{
    if (index < 0 || index >= letters(folder).size())
        return;
    // Copied because a refresh can replace the list before the mark-read reply arrives.
    const MailLetter letter = letters(folder).at(index);
    // Sent letters and already-read inbox letters open without a request.
    if (folder == MailFolder::Sent || !letter.unread) {
        showLetter(folder, letter);
        return;
    }
    request(MailReadTarget(login_, letter.id), kMailReadReplyFile,
            [this, folder, letter](const std::optional<ReplyNode> &reply) {
                const std::optional<int> code = reply ? ReadActionCode(*reply) : std::nullopt;
                // On failure the letter does not open, and its local unread flag is left as it was
                // until the next listing.
                if (!code) {
                    reportFailure();
                    return;
                }
                // The letter opens for every code the reply carries, after that code's message, if
                // it has one.
                message(ActionMessage(MailAction::MarkRead, *code));
                showLetter(folder, letter);
            });
}

void MailService::showLetter(MailFolder folder, const MailLetter &letter)
{
    openLetter_ = letter;
    openFolder_ = folder;
    emit letterOpened();
}

void MailService::DeleteMail(MailFolder folder, int index)
{
    if (index < 0 || index >= letters(folder).size())
        return;
    const QString id = letters(folder).at(index).id;
    if (platform_.prompts.askBeforeDeleting(kDeleteQuestion, kDeleteQuestionCaption))
        deleteLetter(id, false);
}

void MailService::DeleteOpenMail()
{
    if (openLetter_ && platform_.prompts.askBeforeDeleting(kDeleteQuestion, kDeleteQuestionCaption))
        deleteLetter(openLetter_->id, true);
}

void MailService::deleteLetter(const QString &id, bool fromView)
{
    request(MailDeleteTarget(login_, id), kMailDeleteReplyFile,
            [this, fromView](const std::optional<ReplyNode> &reply) {
                const std::optional<int> code = reply ? ReadActionCode(*reply) : std::nullopt;
                if (!code) {
                    // Only a deletion from the view reports a failure; a deletion from the list
                    // fails without a word.
                    if (fromView)
                        reportFailure();
                    return;
                }
                message(ActionMessage(MailAction::Delete, *code));
                // Only the deleted code refreshes the lists and closes the view; any other code
                // just shows its message.
                if (*code != kLetterDeletedCode)
                    return;
                emit refreshSoon();
                if (fromView) {
                    openLetter_.reset();
                    emit letterClosed();
                }
            });
}

void MailService::SendMail(const QString &recipient, const QString &subject, const QString &text)
{
    // A failed check shows its message and queues nothing.
    if (const std::optional<QString> problem = CheckNewLetter(recipient, subject, text)) {
        message(*problem);
        return;
    }
    send(PrepareLetter(recipient, subject, text), [this](std::optional<int> code) {
        if (!code) {
            // With no server refusal recorded, refusal_ is empty and message() shows nothing.
            message(refusal_);
            return;
        }
        message(ActionMessage(MailAction::Send, *code));
        if (*code == kLetterSentCode) {
            emit letterSent();
            emit refreshSoon();
        }
    });
}

void MailService::SendDonationNotice(const QString &digits)
{
    if (const std::optional<QString> problem = CheckDonationNotice(digits)) {
        message(*problem);
        return;
    }
    send({kModeratorLogin, kDonationSubject, DonationNoticeText(digits)}, [this](std::optional<int> code) {
        // Comparing the optional with an int is false for nullopt, so a failure and every other
        // code end without a word.
        if (code != kLetterSentCode)
            return;
        message(kDonationNoticeSentMessage);
        emit noticeSent();
    });
}

// A second click while a letter is on its way would send it twice.
void MailService::send(const OutgoingLetter &letter, std::function<void(std::optional<int> code)> done)
{
    // While a letter is on its way, a second send of either kind is dropped; the flag clears in
    // the reply callback before done runs.
    if (sending_)
        return;
    sending_ = true;
    request(MailSendTarget(login_, letter.recipient, letter.text, letter.subject), kMailSendReplyFile,
            [this, done = std::move(done)](const std::optional<ReplyNode> &reply) {
                sending_ = false;
                done(reply ? ReadActionCode(*reply) : std::nullopt);
            });
}

void MailService::DonationCredit()
{
    if (creditId_.isEmpty())
        return;
    // The thanks would stop the race in its tracks: they wait for its end.
    if (raceActive_()) {
        // Re-arms the owner's one-shot timer, so the check repeats until the race ends, and
        // creditId_ stays set meanwhile.
        emit creditSoon();
        return;
    }
    // Cleared before the request, so another timer tick does nothing; creditRunning_ stops a
    // refresh from setting the same id again in the meantime.
    const QString id = std::exchange(creditId_, QString());
    creditRunning_ = id;
    request(MailDeleteTarget(login_, id), kMailDeleteReplyFile, [this, id](const std::optional<ReplyNode> &reply) {
        creditRunning_.clear();
        // The donation is credited only after the server confirms the deletion with
        // kLetterDeletedCode.
        if (!reply || ReadActionCode(*reply) != kLetterDeletedCode)
            return;
        if (!CreditDonation(db_, id, platform_.clock.today()))
            return;
        emit donationCredited();
        message(kDonationCreditedMessage);
        emit refreshSoon();
    });
}

void MailService::RemoveReplyFiles() const
{
    for (const QString &name : {kMailListReplyFile, kMailSendReplyFile, kMailDeleteReplyFile, kMailReadReplyFile}) {
        // The running request reads its own file when it ends, and removes it.
        if (running_ && queue_.front().replyFile == name)
            continue;
        QFile::remove(ReplyFilePath(paths_, name));
    }
}

void MailService::reportFailure() const
{
    // Failures the user asked about always show a message: the connection text when no refusal was
    // recorded.
    message(refusal_.isEmpty() ? kConnectionFailedMessage : refusal_);
}

void MailService::message(const QString &text) const
{
    // Empty texts stop here, which keeps codes without a table entry and empty refusals silent.
    if (!text.isEmpty())
        platform_.prompts.message(text);
}

} // namespace tesmi
