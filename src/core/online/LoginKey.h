#pragma once

#include "online/HttpTransfer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tesmi {

class AppPaths;

inline const QString kLoginTakenMessage =
    QStringLiteral("Этот логин занят другим пользователем. Если это ваш логин, вставьте в профиле ключ входа "
                   "с того компьютера, где вы им пользовались, или смените логин.");

// Whether a request's error (see HttpTransfer) is the server's refusal of the login.
inline bool IsLoginRefusal(const QString &error)
{
    return error == kLoginTakenMessage;
}

// Secure random bytes: the system's own source, a fixed one in tests.
using SecureBytes = std::function<QByteArray(int count)>;
QByteArray SystemSecureBytes(int count);

// The secret that makes the user's login their own on a server: 128 random
// bits as 32 hexadecimal digits, kept beside data.db in a file only the user
// may read, and sent only in the key header of the requests.
class LoginKeyStore {
public:
    explicit LoginKeyStore(const AppPaths &paths, SecureBytes random = SystemSecureBytes);

    QString file() const { return file_; }
    // The kept key; none before the first one is made or pasted.
    std::optional<QByteArray> read() const;
    // The kept key, made and kept first when there is none. Empty when no key
    // can be kept: a key that would be lost must not take a login.
    QByteArray readOrMake() const;
    // Keeps the key in place of the old one; false when it cannot be written.
    bool store(const QByteArray &key) const;

private:
    QString file_;
    SecureBytes random_;
};

// A key as typed or pasted: spaces, dashes and letter case do not matter.
// None when the text is no key.
std::optional<QByteArray> ParseLoginKey(const QString &text);

enum class KeyCheck { Owner, Refused, Unchecked };

// Asks the chat server (the service server where there is no chat server)
// whether a key is a login's, with a read that changes nothing of the
// login's: the chat read, or where there is no chat server the inbox list.
// A login no key has taken yet is given to the key by it.
class LoginKeyCheck : public QObject {
    Q_OBJECT
public:
    explicit LoginKeyCheck(const AppPaths &paths, QObject *parent = nullptr);

    bool busy() const { return transfer_.busy(); }
    // False, and nothing asked, while busy or when no server is configured.
    bool start(const QString &login, const QByteArray &key, std::function<void(KeyCheck)> done);

private:
    const AppPaths &paths_;
    HttpTransfer transfer_;
};

} // namespace tesmi
