#pragma once

#include "online/HttpTransfer.h"
#include "online/Mail.h"
#include "online/ReplyReader.h"
#include "platform/Platform.h"

#include <QObject>

#include <deque>
#include <functional>
#include <optional>

namespace tesmi {

class AccessSwitch;
class AppPaths;
class Database;

// The mail's side of the service server for the whole run: both folders as
// last listed, the unread count, the letter the view shows, and every request
// of the mail and the donation notice. Requests go out one at a time on one
// client, in the order they were asked for; none of them makes a window wait.
// The mail window's two one-shot timers are its owner's: it asks for them with
// refreshSoon() and creditSoon() and is ticked through RefreshMail() and
// DonationCredit().
class MailService : public QObject {
    Q_OBJECT
public:
    // `login` is the program's copy of the user's login, read at every request,
    // so that no background request waits on the database file.
    MailService(Database &db, const AppPaths &paths, const Platform &platform, const AccessSwitch &accessSwitch,
                const QString &login, std::function<bool()> raceActive, QObject *parent = nullptr);

    const QList<MailLetter> &letters(MailFolder folder) const;
    QString caption(MailFolder folder) const;
    int NewMailCount() const { return newMailCount_; }
    // From a refresh until both folders have been listed.
    bool refreshing() const { return refreshing_; }

    // Lists both folders anew, the inbox first. A refresh asked for while one
    // waits or runs is the same refresh.
    void RefreshMail();
    // The background timer's refresh: only outside a race, with a login, and
    // when the program may go online. False when it did not start one.
    bool BackgroundRefresh();

    // Opens the letter, an unread one of the inbox after marking it read.
    void OpenMail(MailFolder folder, int index);
    const std::optional<MailLetter> &openLetter() const { return openLetter_; }
    MailFolder openFolder() const { return openFolder_; }
    void CloseLetter() { openLetter_.reset(); }

    // Asks, then deletes the letter of the folder, or the one the view shows.
    void DeleteMail(MailFolder folder, int index);
    void DeleteOpenMail();

    // Checks the letter and sends it.
    void SendMail(const QString &recipient, const QString &subject, const QString &text);
    // The donation window's notice to the administrator.
    void SendDonationNotice(const QString &digits);

    // Deletes the administrator's donation answer the inbox listed and, when
    // the server confirms it, credits the donation once.
    void DonationCredit();

    // Deletes every reply file the mail keeps.
    void RemoveReplyFiles() const;

signals:
    // A folder's entries and caption have changed.
    void folderListed(tesmi::MailFolder folder);
    void refreshStarted();
    // Both folders have been listed: the unread count is new.
    void refreshed();
    void letterOpened();
    void letterClosed();
    void letterSent();
    void noticeSent();
    void donationCredited();
    // The owner's one-shot timers, a second each.
    void refreshSoon();
    void creditSoon();

private:
    using Done = std::function<void(const std::optional<ReplyNode> &reply)>;
    struct Request {
        QByteArray target;
        QString replyFile;
        Done done;
    };

    void request(QByteArray target, const QString &replyFile, Done done);
    void startNext();
    // The request at the queue's front has ended: its reply, none when it failed.
    void finish(const std::optional<ReplyNode> &reply);
    void listFolder(MailFolder folder);
    void folderReplied(MailFolder folder, const std::optional<ReplyNode> &reply);
    void deleteLetter(const QString &id, bool fromView);
    void send(const OutgoingLetter &letter, std::function<void(std::optional<int> code)> done);
    void showLetter(MailFolder folder, const MailLetter &letter);
    // A request the user asked for has failed.
    void reportFailure() const;
    void message(const QString &text) const;

    Database &db_;
    const AppPaths &paths_;
    Platform platform_;
    const AccessSwitch &accessSwitch_;
    const QString &login_;
    std::function<bool()> raceActive_;
    HttpTransfer transfer_;
    std::deque<Request> queue_; // the first one runs while running_
    bool running_ = false;
    bool sending_ = false;
    bool untrustedTold_ = false; // since the last request that got through
    bool refused_ = false;       // the last request's login was refused
    bool refusalShown_ = false;  // and the user was told
    QString refusal_;            // why the server refused the last request, in the user's words
    QList<MailLetter> inbox_;
    QList<MailLetter> sent_;
    QString inboxCaption_;
    QString sentCaption_;
    int newMailCount_ = 0;
    bool refreshing_ = false;
    std::optional<MailLetter> openLetter_;
    MailFolder openFolder_ = MailFolder::Inbox;
    QString creditId_;      // the donation answer waiting for its deletion
    QString creditRunning_; // the one whose deletion is under way
};

} // namespace tesmi
