/*
 * Keeps the login key in a file in the data directory, reads typed keys, and checks a key against
 * a server. LoginKeyStore returns the file's key only when IsValidLoginKey accepts it, and
 * otherwise makes a new one from random bytes and saves it. LoginKeyCheck sets the key on its own
 * HttpTransfer, makes one read request, and maps the outcome to KeyCheck.
 */
#include "online/LoginKey.h"

#include "app/AppPaths.h"
#include "online/ServiceAccess.h"
#include "online/ServiceConventions.h"
#include "online/ServiceRequests.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

namespace tesmi {

namespace {

constexpr int kKeyBytes = 16;
// The reply is not read: only whether the server refused the key.
constexpr HttpLimits kCheckLimits{.maxReplyBytes = 1024 * 1024};

} // namespace

QByteArray SystemSecureBytes(int count)
{
    QByteArray bytes(count, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

LoginKeyStore::LoginKeyStore(const AppPaths &paths, SecureBytes random)
    : file_(paths.dataFile(QStringLiteral("login.key"))), random_(std::move(random))
{
}

std::optional<QByteArray> LoginKeyStore::read() const
{
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 256 bytes are read; trimming drops the newline that store writes.
    const QByteArray key = file.read(256).trimmed();
    return IsValidLoginKey(key) ? std::optional(key) : std::nullopt;
}

QByteArray LoginKeyStore::readOrMake() const
{
    if (const std::optional<QByteArray> kept = read())
        return *kept;
    // 16 random bytes in hex give 32 characters.
    const QByteArray key = random_(kKeyBytes).toHex();
    // An empty result when the key cannot be saved.
    return store(key) ? key : QByteArray();
}

bool LoginKeyStore::store(const QByteArray &key) const
{
    QSaveFile file(file_);
    // Readable by the user alone from its first byte on.
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
           && file.write(key + '\n') == key.size() + 1 && file.commit();
}

std::optional<QByteArray> ParseLoginKey(const QString &text)
{
    QByteArray key;
    // Spaces and dashes are skipped and letters lowered, e.g. "AB-CD ef" becomes "abcdef" before
    // validation.
    for (const QChar c : text) {
        if (c.isSpace() || c == u'-')
            continue;
        // Non-ASCII characters are refused before lowering, so only ASCII reaches the key.
        if (c.unicode() > 0x7F)
            return std::nullopt;
        key.append(char(c.toLower().unicode()));
    }
    return IsValidLoginKey(key) ? std::optional(key) : std::nullopt;
}

LoginKeyCheck::LoginKeyCheck(const AppPaths &paths, QObject *parent)
    : QObject(parent), paths_(paths), transfer_(kCheckLimits, this)
{
}

bool LoginKeyCheck::start(const QString &login, const QByteArray &key, std::function<void(KeyCheck)> done)
{
    const ServerAddress chat = ReadServerAddress(paths_, ServerKind::Chat);
    const ServerAddress service = ReadServerAddress(paths_, ServerKind::Service);
    // Nothing is set or sent when busy or when neither server is configured.
    if (!(chat.configured() || service.configured()) || busy())
        return false;
    // The key stays on this transfer for its later requests too.
    transfer_.setLoginKey(key);
    const bool viaChat = chat.configured();
    return transfer_.get(
        viaChat ? chat : service, viaChat ? ChatReadTarget(login) : MailListTarget(login, MailFolder::Inbox), QString(),
        [done = std::move(done)](const QString &error) {
            // No error means Owner, the login-taken refusal means Refused, and any other failure
            // means Unchecked.
            done(error.isEmpty() ? KeyCheck::Owner : IsLoginRefusal(error) ? KeyCheck::Refused : KeyCheck::Unchecked);
        });
}

} // namespace tesmi
