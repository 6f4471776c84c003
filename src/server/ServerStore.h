#pragma once

#include "KeptReads.h"
#include "StoreDatabase.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace tesmi::server {

struct TopRow {
    QString login;
    qint64 speed = 0;
    qint64 averageSpeed = 0;
    QString averageMistakes;
    qint64 count = 0;
};

struct ChatLine {
    qint64 time = 0;
    QString login;
    QString text;
};

// What a chat read shows, read at one moment.
struct ChatSnapshot {
    QList<ChatLine> newestFirst;
    QStringList present; // who wrote or read since the given time, sorted
    QStringList bans;    // logins banned from the command line
};

struct Letter {
    qint64 id = 0;
    qint64 time = 0;
    QString peer; // the sender of an inbox letter, the recipient of a sent one
    QString subject;
    QString text;
    bool unread = false;
};

enum class Folder { Inbox, Sent };

enum class LetterChange { Done, NotFound };

// A login's key as stored: a salt and the salted key's digest.
struct StoredKey {
    QString salt;
    QString digest;
};

// One login's turn at a limited action: refused until `intervalMs` has passed
// since its last one, made through any process. No interval, no limit.
struct Turn {
    qint64 nowMs = 0;
    int intervalMs = 0;
};

// Everything the server keeps, in whichever database it is given; the schema
// is made or brought up to date on opening. Every write is one transaction,
// kept before the request is answered, so an answered write survives the
// server being killed. The chat, the top and the login keys are read once and
// kept until the database tells of a change to them. Safe to use from many
// threads and from several processes on one database.
class ServerStore {
public:
    // Throws StoreError when the database holds a schema newer than this
    // server knows.
    explicit ServerStore(std::unique_ptr<StoreDatabase> database);

    StoreDatabase &database() { return *database_; }

    // Logins that have used the service (or been written to from the command line).
    void rememberUser(const QString &login, qint64 now);
    bool knownUser(const QString &login);

    // Whether `key` is the login's: a login no key has taken takes this one.
    bool claimLogin(const QString &login, const QByteArray &key);
    bool hasKey(const QString &login);
    // Frees the login for the next key; false when no key had taken it.
    bool releaseLogin(const QString &login);

    void writeTop(const QString &gameType, const TopRow &row, qint64 now);
    QList<TopRow> readTop(const QString &gameType);

    // False, and nothing added, when it is not the author's turn yet.
    bool addChatLine(const ChatLine &line, const Turn &turn = {});
    void notePresence(const QString &login, qint64 now);
    ChatSnapshot readChat(int lines, qint64 presentSince);

    // Puts the letter into the recipient's inbox (unread) and the sender's sent
    // folder; false, and nothing sent, when it is not the sender's turn yet.
    bool sendLetter(const QString &from, const QString &to, const QString &subject, const QString &text, qint64 now,
                    const Turn &turn = {});
    // Grows with every change to any letter, made by any process.
    qint64 mailVersion();
    // Oldest first, at most `limit` of the newest.
    QList<Letter> letters(const QString &owner, Folder folder, int limit);
    LetterChange markRead(const QString &owner, qint64 id);
    LetterChange removeLetter(const QString &owner, qint64 id);

    QStringList bans();
    void ban(const QString &login);
    // False when the login was not banned here.
    bool unban(const QString &login);

private:
    // The chat as read for those present since `since`: it serves any later
    // time too, since no one comes back without a write.
    struct KeptChat {
        qint64 since = 0;
        QList<ChatLine> newestFirst;
        QList<std::pair<QString, qint64>> lastSeen; // by login
        QStringList bans;
    };

    void upgradeSchema();
    std::optional<StoredKey> readKey(const QString &login);
    KeptChat readChatSince(int lines, qint64 since);

    std::unique_ptr<StoreDatabase> database_;
    KeptReads<int, KeptChat> chat_{*database_, Topic::Chat};                     // by the lines shown
    KeptReads<QString, QList<TopRow>> top_{*database_, Topic::Top};              // by game type
    KeptReads<QString, std::optional<StoredKey>> keys_{*database_, Topic::Keys}; // by login
    // Users are never forgotten, so a login once found needs no query again.
    std::mutex usersMutex_;
    QSet<QString> knownUsers_;
};

// The store of a server: PostgreSQL at `databaseAddress` when one is given,
// else the SQLite file in the data folder.
std::unique_ptr<ServerStore> OpenStore(const QString &dataDir, const QString &databaseAddress);

} // namespace tesmi::server
