#include "online/Login.h"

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

} // namespace tesmi
