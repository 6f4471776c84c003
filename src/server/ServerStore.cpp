/*
 * Keeps users, login keys, speed tops, chat lines, presence, mail and bans in a StoreDatabase,
 * behind one ServerStore that upgrades the schema when it is constructed. Each write runs in one
 * transaction of the database's write. Writes to keys, tops, chat, presence and bans announce
 * their topic, so the change is counted where cached reads of that topic look. Mail changes
 * announce no topic: they bump the counter that mailVersion reads. Rate limits are per-login turns
 * taken in the same transaction as the action they guard, so a refused turn changes nothing.
 */
#include "ServerStore.h"

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

namespace tesmi::server {

namespace {

const char *folderName(Folder folder)
{
    return folder == Folder::Inbox ? "in" : "out";
}

// Takes the login's turn at the action within the caller's transaction.
bool takeTurn(StoreSession &session, const char *action, const QString &login, const Turn &turn)
{
    // A zero or negative interval passes without touching the turns table. With 1000 ms and a last
    // turn at 5000, a request stamped 5600 updates nothing and is refused, while 6000 updates and
    // passes. A request stamped 3000, from a clock set back 2000, passes and restarts the turn,
    // while 4500 is refused. A login's first turn inserts a row and passes.
    if (turn.intervalMs <= 0)
        return true;
    // Simultaneous requests reach this point in any order, so a turn stamped a
    // little before the last one taken is one more inside the interval. Only a
    // clock set back by more than an interval is taken for a new start, so that
    // it does not lock a login out until it catches up.
    return session.change("INSERT INTO turns (action, login, at) VALUES ($1, $2, $3)"
                          " ON CONFLICT (action, login) DO UPDATE SET at = excluded.at"
                          " WHERE excluded.at - turns.at >= $4 OR turns.at - excluded.at > $4",
                          {QString::fromLatin1(action), login, turn.nowMs, qint64(turn.intervalMs)})
           > 0;
}

// Mail changes are counted here, in the versions table, and not by announcing a topic.
void countMailChange(StoreSession &session)
{
    session.change("UPDATE versions SET value = value + 1 WHERE name = 'mail'");
}

QStringList bannedLogins(StoreSession &session)
{
    QStringList logins;
    session.query("SELECT login FROM bans ORDER BY login", {}, [&](const StoreRow &row) { logins << row.text(0); });
    return logins;
}

std::optional<StoredKey> storedKey(StoreSession &session, const QString &login)
{
    std::optional<StoredKey> key;
    session.query("SELECT salt, digest FROM login_keys WHERE login = $1", {login}, [&](const StoreRow &row) {
        key = StoredKey{row.text(0), row.text(1)};
    });
    return key;
}

QString newSalt()
{
    quint32 words[4];
    // Sixteen random bytes from the system generator, written as 32 hexadecimal digits.
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// The key is random and long, so one round of SHA-256 hides it; the salt makes
// equal keys of two logins look unrelated.
QString keyDigest(const QString &salt, const QByteArray &key)
{
    // The hashed input is the Latin-1 of the hex salt followed by the raw key bytes; the digest
    // comes back as 64 hexadecimal digits.
    return QString::fromLatin1(QCryptographicHash::hash(salt.toLatin1() + key, QCryptographicHash::Sha256).toHex());
}

// Takes as long whichever character differs, so that the time of a refusal
// tells nothing of the stored digest.
bool sameDigest(const QString &a, const QString &b)
{
    // Only unequal lengths end the comparison early; for equal lengths every character is compared
    // and the differences are ORed together.
    if (a.size() != b.size())
        return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= a[i].unicode() ^ b[i].unicode();
    return difference == 0;
}

} // namespace

ServerStore::ServerStore(std::unique_ptr<StoreDatabase> database) : database_(std::move(database))
{
    upgradeSchema();
}

void ServerStore::upgradeSchema()
{
    const StoreDatabase::SchemaSteps &steps = database_->schemaSteps();
    database_->write([&](StoreSession &session) {
        // The schema lock is taken inside the same write, before the version is read, so the check
        // and the steps it runs share one transaction.
        database_->lockSchema(session);
        session.change("CREATE TABLE IF NOT EXISTS versions (name TEXT PRIMARY KEY, value BIGINT NOT NULL)");
        // The stored version counts the steps already applied, and a database without the row
        // reads 0 and gets every step. For example, version 2 of 5 steps runs steps 2, 3 and 4,
        // then stores 5.
        const qint64 version = QueryNumber(session, "SELECT value FROM versions WHERE name = 'schema'", {}, 0);
        // A schema newer than the known steps throws before any step runs.
        if (version > qint64(steps.size()))
            throw StoreError(QStringLiteral("%1 holds schema version %2, newer than this tesmi-server knows (%3);"
                                            " run a newer tesmi-server")
                                 .arg(database_->name())
                                 .arg(version)
                                 .arg(steps.size())
                                 .toStdString());
        for (size_t step = size_t(version); step < steps.size(); ++step)
            for (const char *statement : steps[step])
                session.change(statement);
        session.change("INSERT INTO versions (name, value) VALUES ('schema', $1)"
                       " ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                       {qint64(steps.size())});
    });
}

void ServerStore::rememberUser(const QString &login, qint64 now)
{
    // The cache check spares a write for each request from a login already seen.
    if (knownUser(login))
        return;
    database_->write([&](StoreSession &session) {
        // ON CONFLICT keeps the existing row, and its first_seen, when another process inserted
        // the login meanwhile.
        session.change("INSERT INTO users (login, first_seen) VALUES ($1, $2) ON CONFLICT DO NOTHING", {login, now});
    });
    const std::lock_guard lock(usersMutex_);
    knownUsers_.insert(login);
}

bool ServerStore::knownUser(const QString &login)
{
    {
        const std::lock_guard lock(usersMutex_);
        if (knownUsers_.contains(login))
            return true;
    }
    // Perhaps written by another process: the command line, or another server.
    bool known = false;
    // Only a positive answer is cached, so a login missing now is looked up in the database again
    // on every call.
    database_->read(
        [&](StoreSession &session) { known = QueryAny(session, "SELECT 1 FROM users WHERE login = $1", {login}); });
    if (known) {
        const std::lock_guard lock(usersMutex_);
        knownUsers_.insert(login);
    }
    return known;
}

std::optional<StoredKey> ServerStore::readKey(const QString &login)
{
    std::optional<StoredKey> stored;
    database_->read([&](StoreSession &session) { stored = storedKey(session, login); });
    return stored;
}

bool ServerStore::claimLogin(const QString &login, const QByteArray &key)
{
    // A key matches when its digest under the stored salt equals the stored digest; an absent
    // stored key never matches.
    const auto matches = [&key](const std::optional<StoredKey> &stored) {
        return stored && sameDigest(keyDigest(stored->salt, key), stored->digest);
    };
    if (matches(keys_.get(login, [&] { return readKey(login); })))
        return true;
    // Refused or taken on what the database holds now: another process may
    // have freed or taken the login since the key was kept.
    std::optional<StoredKey> stored = readKey(login);
    // With no key stored the login is free and this key claims it. A stored key that differs falls
    // through to the refusal.
    if (!stored)
        database_->write([&](StoreSession &session) {
            // Another request may have taken the login since: the first key stays.
            const QString salt = newSalt();
            // A change count of 1 means this request inserted the key; 0 means another got there
            // first, and nothing is announced.
            if (session.change("INSERT INTO login_keys (login, salt, digest) VALUES ($1, $2, $3)"
                               " ON CONFLICT DO NOTHING",
                               {login, salt, keyDigest(salt, key)})
                > 0)
                session.announce(Topic::Keys);
            // The key is read back inside the same transaction, so stored holds whichever key won,
            // and this request's key is checked against it.
            stored = storedKey(session, login);
        });
    return matches(stored);
}

bool ServerStore::hasKey(const QString &login)
{
    // Only the presence of a stored key counts here; no key is compared.
    return keys_.get(login, [&] { return readKey(login); }).has_value();
}

bool ServerStore::releaseLogin(const QString &login)
{
    bool released = false;
    database_->write([&](StoreSession &session) {
        released = session.change("DELETE FROM login_keys WHERE login = $1", {login}) > 0;
        // Keys is announced even when nothing was deleted.
        session.announce(Topic::Keys);
    });
    return released;
}

void ServerStore::writeTop(const QString &gameType, const TopRow &row, qint64 now)
{
    database_->write([&](StoreSession &session) {
        // Each game type and login has one row, overwritten by each result, with updated set to
        // now.
        session.change("INSERT INTO top (gametype, login, speed, avg_speed, avg_errors, count, updated)"
                       " VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (gametype, login) DO UPDATE SET"
                       " speed = excluded.speed, avg_speed = excluded.avg_speed, avg_errors = excluded.avg_errors,"
                       " count = excluded.count, updated = excluded.updated",
                       {gameType, row.login, row.speed, row.averageSpeed, row.averageMistakes, row.count, now});
        session.announce(Topic::Top);
    });
}

QList<TopRow> ServerStore::readTop(const QString &gameType)
{
    // Kept per game type, ordered fastest first, with equal speeds ordered by login.
    return top_.get(gameType, [&] {
        QList<TopRow> top;
        database_->read([&](StoreSession &session) {
            session.query("SELECT login, speed, avg_speed, avg_errors, count FROM top WHERE gametype = $1"
                          " ORDER BY speed DESC, login",
                          {gameType}, [&](const StoreRow &row) {
                              // The fourth column, avg_errors, is read as text and the others as
                              // numbers.
                              top.append({row.text(0), row.number(1), row.number(2), row.text(3), row.number(4)});
                          });
        });
        return top;
    });
}

bool ServerStore::addChatLine(const ChatLine &line, const Turn &turn)
{
    bool added = false;
    database_->write([&](StoreSession &session) {
        // A refused turn adds no line and announces nothing; the false return tells the caller.
        added = takeTurn(session, "chat", line.login, turn);
        if (!added)
            return;
        session.change("INSERT INTO chat (time, login, text) VALUES ($1, $2, $3)", {line.time, line.login, line.text});
        session.announce(Topic::Chat);
    });
    return added;
}

void ServerStore::notePresence(const QString &login, qint64 now)
{
    database_->write([&](StoreSession &session) {
        // The WHERE keeps seen from moving back when an older request commits after a newer one.
        session.change("INSERT INTO presence (login, seen) VALUES ($1, $2)"
                       " ON CONFLICT (login) DO UPDATE SET seen = excluded.seen WHERE excluded.seen > presence.seen",
                       {login, now});
        // Presence is part of the chat reply, so it is announced as a chat change.
        session.announce(Topic::Chat);
    });
}

ChatSnapshot ServerStore::readChat(int lines, qint64 presentSince)
{
    // Kept per line count. A kept read serves only while its window started no later than
    // presentSince, so it covers every login the narrower window needs. Kept since 1000 and asked
    // since 1200, it is served and filtered to seen >= 1200; asked since 900, it is read again.
    const KeptChat kept = chat_.get(
        lines, [&] { return readChatSince(lines, presentSince); },
        [presentSince](const KeptChat &chat) { return chat.since <= presentSince; });
    ChatSnapshot chat{kept.newestFirst, {}, kept.bans};
    // lastSeen holds everyone in the kept window, and only those seen within presentSince are
    // listed as present, in login order.
    for (const auto &[login, seen] : kept.lastSeen)
        if (seen >= presentSince)
            chat.present << login;
    return chat;
}

ServerStore::KeptChat ServerStore::readChatSince(int lines, qint64 since)
{
    // One statement sees one state of the database and costs PostgreSQL one
    // round trip: the newest lines (part 0), when each who wrote or read lately
    // did so last (1), the bans (2). Sorting the few rows here spares both
    // databases a sort of the whole.
    QList<std::pair<qint64, ChatLine>> newest;
    QMap<QString, qint64> lastSeen;
    KeptChat chat;
    chat.since = since;
    database_->read([&](StoreSession &session) {
        // The first column gives the part a row comes from, and unused columns are filled with 0
        // or '' so that all four selects share one shape.
        session.query("SELECT 0, id, time, login, text FROM"
                      " (SELECT id, time, login, text FROM chat ORDER BY id DESC LIMIT $1) AS newest"
                      " UNION ALL SELECT 1, 0, MAX(time), login, '' FROM chat WHERE time >= $2 GROUP BY login"
                      " UNION ALL SELECT 1, 0, seen, login, '' FROM presence WHERE seen >= $2"
                      " UNION ALL SELECT 2, 0, 0, login, '' FROM bans",
                      {qint64(lines), since}, [&](const StoreRow &row) {
                          const qint64 part = row.number(0);
                          if (part == 0) {
                              // The id is kept only for the sort below.
                              newest.append({row.number(1), {row.number(2), row.text(3), row.text(4)}});
                          } else if (part == 1) {
                              // A login can come both from chat and from presence; the later time
                              // wins, and a new entry starts at 0.
                              qint64 &seen = lastSeen[row.text(3)];
                              seen = std::max(seen, row.number(2));
                          } else {
                              chat.bans << row.text(3);
                          }
                      });
    });
    // UNION ALL promises no order, so the lines are put newest first by id here.
    std::sort(newest.begin(), newest.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[id, line] : newest)
        chat.newestFirst.append(line);
    // QMap iterates in key order, so lastSeen comes out sorted by login.
    for (auto seen = lastSeen.cbegin(); seen != lastSeen.cend(); ++seen)
        chat.lastSeen.append({seen.key(), seen.value()});
    chat.bans.sort();
    return chat;
}

bool ServerStore::sendLetter(const QString &from, const QString &to, const QString &subject, const QString &text,
                             qint64 now, const Turn &turn)
{
    bool sent = false;
    database_->write([&](StoreSession &session) {
        sent = takeTurn(session, "mail", from, turn);
        if (!sent)
            return;
        const char *insert = "INSERT INTO letters (owner, folder, peer, time, subject, text, unread)"
                             " VALUES ($1, $2, $3, $4, $5, $6, $7)";
        // This writes two rows: an unread one in the recipient's inbox naming the sender, and a
        // read one in the sender's outbox naming the recipient, so each side owns and removes its
        // own copy.
        session.change(insert, {to, QStringLiteral("in"), from, now, subject, text, qint64(1)});
        session.change(insert, {from, QStringLiteral("out"), to, now, subject, text, qint64(0)});
        // The counter moves once for both rows.
        countMailChange(session);
    });
    return sent;
}

qint64 ServerStore::mailVersion()
{
    qint64 version = 0;
    database_->read([&](StoreSession &session) {
        version = QueryNumber(session, "SELECT value FROM versions WHERE name = 'mail'", {}, 0);
    });
    return version;
}

QList<Letter> ServerStore::letters(const QString &owner, Folder folder, int limit)
{
    QList<Letter> result;
    database_->read([&](StoreSession &session) {
        // The inner select picks the newest letters up to the limit, and the outer one puts them
        // oldest first: ids 1 to 5 with a limit of 3 give 3, 4, 5.
        session.query("SELECT id, time, peer, subject, text, unread FROM (SELECT * FROM letters"
                      " WHERE owner = $1 AND folder = $2 ORDER BY id DESC LIMIT $3) AS newest ORDER BY id",
                      {owner, QString::fromLatin1(folderName(folder)), qint64(limit)}, [&](const StoreRow &row) {
                          result.append({row.number(0), row.number(1), row.text(2), row.text(3), row.text(4),
                                         row.number(5) != 0});
                      });
    });
    return result;
}

LetterChange ServerStore::markRead(const QString &owner, qint64 id)
{
    // The result stays NotFound unless the owner has a letter with this id. One already read, or
    // one in the outbox, counts as Done without changing anything.
    LetterChange change = LetterChange::NotFound;
    database_->write([&](StoreSession &session) {
        // Only an unread letter in the owner's inbox changes, and only then does the mail counter
        // move.
        if (session.change("UPDATE letters SET unread = 0 WHERE id = $1 AND owner = $2 AND folder = 'in'"
                           " AND unread <> 0",
                           {id, owner})
            > 0) {
            countMailChange(session);
            change = LetterChange::Done;
            return;
        }
        // Reading a letter twice is no failure.
        if (QueryAny(session, "SELECT 1 FROM letters WHERE id = $1 AND owner = $2", {id, owner}))
            change = LetterChange::Done;
    });
    return change;
}

LetterChange ServerStore::removeLetter(const QString &owner, qint64 id)
{
    LetterChange change = LetterChange::NotFound;
    database_->write([&](StoreSession &session) {
        // Either folder's copy can be removed; the other side's copy is a row of its own and
        // stays.
        if (session.change("DELETE FROM letters WHERE id = $1 AND owner = $2", {id, owner}) == 0)
            return;
        countMailChange(session);
        change = LetterChange::Done;
    });
    return change;
}

QStringList ServerStore::bans()
{
    QStringList logins;
    database_->read([&](StoreSession &session) { logins = bannedLogins(session); });
    return logins;
}

void ServerStore::ban(const QString &login)
{
    database_->write([&](StoreSession &session) {
        session.change("INSERT INTO bans (login) VALUES ($1) ON CONFLICT DO NOTHING", {login});
        // Bans are part of the chat reply, hence the Chat topic. unban announces it too, even when
        // nothing was deleted.
        session.announce(Topic::Chat);
    });
}

bool ServerStore::unban(const QString &login)
{
    bool unbanned = false;
    database_->write([&](StoreSession &session) {
        unbanned = session.change("DELETE FROM bans WHERE login = $1", {login}) > 0;
        session.announce(Topic::Chat);
    });
    return unbanned;
}

std::unique_ptr<ServerStore> OpenStore(const QString &dataDir, const QString &databaseAddress)
{
    // An empty address selects the SQLite file tesmi.db in the data folder.
    if (!databaseAddress.isEmpty())
        return std::make_unique<ServerStore>(std::make_unique<PostgresDatabase>(databaseAddress));
    return std::make_unique<ServerStore>(
        std::make_unique<SqliteDatabase>(QDir(dataDir).filePath(QStringLiteral("tesmi.db"))));
}

} // namespace tesmi::server
