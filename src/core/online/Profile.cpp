/*
 * Works out what the profile shows and stores: whether it may open at the current level, the
 * totals over every mode's results table, the lines of the auto-replace words field, the access
 * switch and words saved together, and the userbar's file name and link. Each function stands
 * alone and reads or writes only the Database or values passed to it.
 */
#include "online/Profile.h"

#include "modes/BuiltInModes.h"
#include "modes/ModeCatalog.h"
#include "online/ServiceAccess.h"
#include "online/ServiceConventions.h"
#include "online/ServiceRequests.h"
#include "progress/Badges.h"
#include "progress/ModeSummary.h"
#include "progress/Points.h"
#include "progress/Ranks.h"
#include "race/AutoReplace.h"
#include "storage/Database.h"
#include "util/Formatting.h"

namespace tesmi {

namespace {
const QString kNoFigure = QStringLiteral("—");
} // namespace

bool ProfileOpens(Database &db)
{
    const std::optional<LevelView> level = ShowLevel(CurrentPoints(db));
    // The profile opens when there is a level and it is either the maximum or its text reads as a
    // number of at least 1. toInt gives 0 for non-numeric text, so such a level keeps the profile
    // closed.
    return level && (level->max || level->text.toInt() >= 1);
}

ProfileTotals ShowProfileTotals(Database &db)
{
    qint64 count = 0;
    double sum = 0;
    for (const QString &table : ModeTables(db)) {
        // A mode's results are in its table's name with "_" in front. A mode without that table
        // adds nothing to either figure.
        const QString results = u'_' + table;
        if (!db.TableExists(results))
            continue;
        // TOTAL yields 0.0 over no rows, where SUM would yield NULL. Casting makes speeds stored
        // as text add up as integers.
        const QueryResult figures = db.Query(
            QStringLiteral("SELECT COUNT(*), TOTAL(CAST(speed AS INTEGER)) FROM %1").arg(QuoteIdentifier(results)));
        count += figures.value(0).toLongLong();
        sum += figures.value(1).toDouble();
    }
    ProfileTotals totals;
    totals.sumprobeg = QString::number(count);
    totals.sumspeedl = kNoFigure;
    totals.rangname = kNoFigure;
    if (count > 0) {
        // For example, speeds 305 and 306 give 611 / 2 = 305.5, which is formatted with two
        // decimals.
        const QString average = FormatFixed(sum / double(count), 2);
        totals.sumspeedl = average + QStringLiteral(" зн/мин");
        // The rank of the average as written, so 99,996 counts as 100,00.
        totals.rangname = OverallRank(QString(average).replace(u',', u'.').toDouble());
    }
    // Read even when there are no races, since it does not depend on the count above.
    totals.regularBestSpeed = ReadModeSummary(db, kRegularMode).ModeBestSpeed;
    return totals;
}

QStringList WordLines(const QString &text)
{
    // Without this, split would turn an empty field into one empty line.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // "a\nb\n" gives ["a", "b"] and "\n" gives nothing, while "a\n\nb" keeps its empty middle
    // line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SaveProfileSettings(Database &db, const AccessSwitch &accessSwitch, const QStringList &words)
{
    Transaction transaction(db);
    accessSwitch.save(db);
    StoreAutoReplaceWords(db, words);
    // Commit is reached only when both stores return, so an exception from either one skips it.
    transaction.commit();
}

QString UserbarFileName(const QString &login)
{
    return QString::fromLatin1(EncodeQueryText(login)) + QStringLiteral(".png");
}

QString UserbarLink(const ServerAddress &chatServer, const QString &login)
{
    // The chat server's scheme, host and port, followed by the target that UserbarTarget builds
    // for this login.
    return QString::fromLatin1(chatServer.url(UserbarTarget(login)));
}

} // namespace tesmi
