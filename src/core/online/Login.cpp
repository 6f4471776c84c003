/*
 * Keeps the login as the "login" setting in the database and asks for a new one through Prompts;
 * AskForLogin stores only a login that IsValidLogin accepts.
 */
#include "online/Login.h"

#include "app/Startup.h"
#include "platform/Prompts.h"
#include "storage/Settings.h"

namespace tesmi {

QString UserLogin(Database &db)
{
    return GetSetting(db, QStringLiteral("login"));
}

void StoreLogin(Database &db, const QString &login)
{
    SetSetting(db, QStringLiteral("login"), login);
}

std::optional<QString> AskForLogin(Database &db, Prompts &prompts)
{
    const std::optional<QString> login = prompts.askText(kProgramTitle, kLoginPrompt);
    // The user cancelled the prompt.
    if (!login)
        return std::nullopt;
    if (!IsValidLogin(*login)) {
        // Refused logins are explained and nothing is stored.
        prompts.message(kLoginRefused);
        return std::nullopt;
    }
    StoreLogin(db, *login);
    return login;
}

} // namespace tesmi
