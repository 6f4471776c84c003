#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

struct sqlite3;

namespace tesmi::server {

// A failed storage operation; the server answers it with a server error.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
    QStringList recentAuthors; // who wrote since the given time
    QStringList bans;          // logins banned from the command line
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

// Everything the server keeps, in one SQLite file (WAL). Every write is one
// synced transaction, done before the request is answered, so an answered
// write survives the server being killed. Safe to use from many threads:
// writes take turns on one connection, reads use connections of their own.
class ServerStore {
public:
    explicit ServerStore(const QString &path);
    ~ServerStore();
    ServerStore(const ServerStore &) = delete;
    ServerStore &operator=(const ServerStore &) = delete;

    // Logins that have used the service (or been written to from the command line).
    void rememberUser(const QString &login, qint64 now);
    bool knownUser(const QString &login);

    void writeTop(const QString &gameType, const TopRow &row, qint64 now);
    QList<TopRow> readTop(const QString &gameType);

    void addChatLine(const ChatLine &line);
    ChatSnapshot readChat(int lines, qint64 authorsSince);

    // Puts the letter into the recipient's inbox (unread) and the sender's sent folder.
    void sendLetter(const QString &from, const QString &to, const QString &subject, const QString &text, qint64 now);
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
    class Connection;
    class Statement;
    class Reader;

    class ReadTransaction;
    class WriteTransaction;

    std::unique_ptr<Connection> openConnection(bool readOnly) const;
    QStringList bans(Connection &connection);
    void countMailChange();

    QString path_;
    std::mutex writeMutex_;
    std::unique_ptr<Connection> writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
    // Users are never forgotten, so a login once found needs no query again.
    std::mutex usersMutex_;
    QSet<QString> knownUsers_;
};

} // namespace tesmi::server
