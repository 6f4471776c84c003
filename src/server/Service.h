#pragma once

#include "HttpReply.h"
#include "KeptReads.h"
#include "Replies.h"
#include "ServerConfig.h"
#include "ServerStore.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mutex>
#include <string>

namespace tesmi::server {

// The result of a command-line action: empty on success, else why it failed.
using CommandOutcome = QString;

// Answers the program's requests and the server's own command line. Every
// request that names a user must carry that login's access value, and the
// login's key once a key has taken the login; the logins with power (the
// administrator, the moderators) are refused over HTTP and act only from the
// command line. Safe to call from many threads.
class Service {
public:
    // Userbars uploaded over HTTP go into `userbarFolder`.
    Service(ServerConfig config, ServerStore &store, QString userbarFolder = QString());

    HttpReply handle(const HttpRequest &request);

    // The command line's actions, under the same rules as the requests except
    // for the access value and the rate limits.
    CommandOutcome sendLetter(const QString &from, const QString &to, const QString &subject, const QString &text);
    CommandOutcome say(const QString &login, const QString &text);

private:
    struct Request;

    HttpReply readChat(const Request &request);
    HttpReply postToChat(const Request &request);
    HttpReply writeTop(const Request &request);
    HttpReply readTop(const Request &request);
    HttpReply mail(const Request &request);
    HttpReply letterList(const QString &login, Folder folder);
    HttpReply donationPage() const;
    HttpReply uploadUserbar(const Request &request, const QByteArray &picture);

    QString identify(const Request &request);
    void requireOwner(const QString &login, const std::string &key);
    // The administrator and the moderators: their group in the people list.
    bool isModerator(const QString &login) const;
    // The logins refused over HTTP.
    bool isProtected(const QString &login) const;
    bool isBanned(const QString &login, const QStringList &storedBans) const;
    // `turn` limits the sender's letters; none for the command line.
    int letterCode(const QString &from, const QString &to, const QString &subject, const QString &text,
                   const Turn &turn);
    void notePresence(const QString &login, qint64 now);
    QList<Person> presentPeople(const ChatSnapshot &chat) const;

    const ServerConfig config_;
    ServerStore &store_;
    const QString userbarFolder_;
    // When this process last stored each reader's presence: a program reads
    // the chat every few seconds, its presence is stored less often.
    std::mutex presenceMutex_;
    QHash<QString, qint64> presenceStored_;
    // Every program lists both folders every ten seconds while letters change
    // rarely: the lists are kept until the letters next change.
    KeptReads<QString, QByteArray> lists_{
        [this] { return std::optional<quint64>(store_.mailVersion()); }}; // by folder and login
};

} // namespace tesmi::server
