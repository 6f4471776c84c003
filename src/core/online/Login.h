#pragma once

#include "online/ServiceConventions.h"

#include <QString>

#include <optional>

namespace tesmi {

class Database;
class Prompts;

inline const QString kLoginPrompt = QStringLiteral("Ваш логин на сайте (латинские буквы, цифры и \"_\"):");
inline const QString kLoginRefused =
    QStringLiteral("Логин может состоять только из латинских букв, цифр и знака \"_\" и быть длиной от 3 до 19 "
                   "символов.");

// The login that the online services and the moderator functions go by; empty
// until the user gives one.
QString UserLogin(Database &db);
void StoreLogin(Database &db, const QString &login);

// Asks for a login, checks it and stores it: the one way a login is given or
// changed. A refused login is explained and changes nothing. The stored login,
// or none when the user cancelled or was refused.
std::optional<QString> AskForLogin(Database &db, Prompts &prompts);

} // namespace tesmi
