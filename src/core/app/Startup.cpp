/*
 * Runs the start-up checks, each handing its message to the Guard through refuse() when its
 * condition fails. OpenStorage opens data.db and ensures its schema inside RunStorageStep, which
 * turns a DatabaseError into a refusal. The window placement and exit settings are stored as named
 * settings; LoadWindowPlacement reads back the same columns that SaveExitSettings writes, in the
 * same text form.
 */
#include "app/Startup.h"

#include "app/AppPaths.h"
#include "platform/Desktop.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Settings.h"
#include "util/Guard.h"

namespace tesmi {

namespace {

// A stored number that is not one reads as 0, like a fresh file's defaults.
int readInt(Database &db, const QString &column)
{
    return GetSetting(db, column).toInt();
}

} // namespace

bool DecimalSeparatorAccepted(const QLocale &locale)
{
    // Only a comma passes; any other decimal point, such as ".", leads to a refusal.
    return locale.decimalPoint() == QStringLiteral(",");
}

QString DecimalSeparatorMessage(const QLocale &locale)
{
    return QStringLiteral("В системе стоит знак \"%1\" в качестве разделителя дробной части в числах.\r\nДля работы "
                          "программы требуется разделитель \",\".")
        .arg(locale.decimalPoint());
}

void RefuseWrongDecimalSeparator(const QLocale &locale, const Guard &guard)
{
    if (!DecimalSeparatorAccepted(locale))
        guard.refuse(DecimalSeparatorMessage(locale));
}

void RefuseTypingRobot(const Desktop &desktop, const Guard &guard)
{
    if (desktop.topLevelWindowExists(kRobotWindowCaption))
        guard.refuse(kRobotMessage);
}

void RefuseMissingCarsPack(bool present, const Guard &guard)
{
    if (!present)
        guard.refuse(kCarsMissingMessage);
}

void RefuseDatabaseInUse(bool locked, const AppPaths &paths, const Guard &guard)
{
    // Refuses when the lock could not be taken; the message carries the database file's path.
    if (!locked)
        guard.refuse(kDatabaseInUseMessage.arg(paths.databaseFile()));
}

Storage OpenStorage(const AppPaths &paths, const Guard &guard)
{
    Storage storage;
    // Opening and schema setup share one step, so a DatabaseError from either becomes a refusal.
    // firstRun keeps what EnsureSchema reports.
    RunStorageStep(guard, [&] {
        storage.db = Database::OpenDatabase(paths.databaseFile());
        storage.firstRun = EnsureSchema(*storage.db);
    });
    return storage;
}

void RunStorageStep(const Guard &guard, const std::function<void()> &step)
{
    // Only DatabaseError is caught; any other exception passes on to the caller.
    try {
        step();
    } catch (const DatabaseError &error) {
        guard.refuse(StorageFailureMessage(error));
    }
}

WindowPlacement LoadWindowPlacement(Database &db)
{
    WindowPlacement placement;
    placement.top = readInt(db, QStringLiteral("top"));
    placement.left = readInt(db, QStringLiteral("left"));
    placement.height = readInt(db, QStringLiteral("height"));
    placement.width = readInt(db, QStringLiteral("width"));
    // Only the exact text "1" means collapsed; any other stored text reads as expanded.
    placement.collapsed = GetSetting(db, QStringLiteral("min")) == QStringLiteral("1");
    return placement;
}

void SaveExitSettings(Database &db, const ExitSettings &settings)
{
    const WindowPlacement &p = settings.placement;
    // All eight settings are written in one transaction, committed only after the last one.
    Transaction transaction(db);
    SetSetting(db, QStringLiteral("last"), settings.lastMode);
    SetSetting(db, QStringLiteral("top"), QString::number(p.top));
    SetSetting(db, QStringLiteral("left"), QString::number(p.left));
    SetSetting(db, QStringLiteral("height"), QString::number(p.height));
    SetSetting(db, QStringLiteral("width"), QString::number(p.width));
    SetSetting(db, QStringLiteral("carID"), settings.carId);
    SetSetting(db, QStringLiteral("colorcar"), QString::number(settings.carColour));
    // Stored as "1" or "0", the form LoadWindowPlacement tests for.
    SetSetting(db, QStringLiteral("min"), p.collapsed ? QStringLiteral("1") : QStringLiteral("0"));
    transaction.commit();
}

} // namespace tesmi
