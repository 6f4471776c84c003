#pragma once

#include <QString>
#include <QStringList>

namespace tesmi {

class AccessSwitch;
class Database;
struct ServerAddress;

inline const QString kProfileLevelMessage = QStringLiteral("Для доступа к профилю ваш уровень должен быть не ниже 1");
inline const QString kUserbarWaitText = QStringLiteral("Ждите, идет формирование юзербара на сервере...");
inline const QString kUserbarFailedMessage = QStringLiteral("Произошла непредвиденная ошибка! Попробуйте еще раз.");
inline constexpr int kUserbarFtpAccount = 2;
inline const QString kLoginKeyHint = QStringLiteral("Перенесите ключ на другой компьютер, чтобы войти там.");
inline const QString kLoginKeyPlaceholder = QStringLiteral("появится при первом выходе в сеть");
inline const QString kNotALoginKeyMessage =
    QStringLiteral("Ключ входа — это 32 знака: цифры и латинские буквы от a до f.");
inline const QString kLoginKeyNeedsLoginMessage = QStringLiteral("Сначала укажите логин, к которому подходит ключ.");
inline const QString kLoginKeyKeptMessage = QStringLiteral("Ключ входа сохранён.");
inline const QString kLoginKeyRefusedMessage = QStringLiteral("Этот ключ не подходит к логину %1. Ключ не сохранён.");
inline const QString kLoginKeyUncheckedMessage =
    QStringLiteral("Не удалось проверить ключ на сервере. Ключ не сохранён, попробуйте еще раз.");

// The profile opens from level 1 on (the level badge reads a number of at least
// 1, or "max").
bool ProfileOpens(Database &db);

// Totals over every mode, as the profile shows them at each showing.
struct ProfileTotals {
    QString sumprobeg;        // races
    QString sumspeedl;        // "305,25 зн/мин"; "—" before the first race
    QString rangname;         // the rank of that average; "—" before the first race
    int regularBestSpeed = 0; // the userbar's speed: the record of Обычный
};

ProfileTotals ShowProfileTotals(Database &db);

// The lines of the words field: a line break at the very end starts no line.
QStringList WordLines(const QString &text);
// Stores the switch and the auto-replace words (empty lines too) in one transaction.
void SaveProfileSettings(Database &db, const AccessSwitch &accessSwitch, const QStringList &words);

// The userbar picture's file name, here and on the FTP server: the login as a
// query value encodes it, then ".png".
QString UserbarFileName(const QString &login);
// Where the chat server's web site shows that picture: the chat server's own
// address (an HTTPS one where servers.ini gives scheme=https).
QString UserbarLink(const ServerAddress &chatServer, const QString &login);

} // namespace tesmi
