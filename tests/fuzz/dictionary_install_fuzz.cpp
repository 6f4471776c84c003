// The repository installer followed by using the installed mode. Input: the
// file's name on the first line, its content after it.
#include "FuzzSupport.h"

#include "modes/ModeCatalog.h"
#include "modes/ModeSession.h"
#include "modes/RaceText.h"
#include "online/Repository.h"
#include "progress/ModeSummary.h"
#include "stats/Statistics.h"
#include "stats/StatisticsExport.h"
#include "storage/ModeName.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tesmi;

namespace {

// Reading the results of an installed mode never fails: the installer makes
// sure its results table has every column the readers need.
void readResults(Database &db, const QString &mode)
{
    ReadModeSummary(db, mode);
    LoadModeStatistics(db, mode);
    StatisticsExportBytes(db, mode);
}

// What a user does next: picks the mode and races in it. The program reports a
// storage failure and goes on, and a guarded failure ends it with its code.
void useMode(Database &db, const QString &mode)
{
    fuzz::World world;
    try {
        FillModeList(db);
        ModeSession session(db, world.fake.prompts);
        session.start(kRegularMode);
        session.SwitchMode(mode);
        RefreshModeSummary(db, session.CurrentMode(), session.RegularRank(), world.guard);
        RaceTextGenerator generator(db, world.fake.random, world.guard);
        for (int race = 0; race < 3; ++race)
            generator.MakeRaceText(session.CurrentMode(), session.kind(), session.MarathonMinutes(), QString());
    } catch (const DatabaseError &) {
    } catch (const TerminationRequested &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype firstBreak = input.indexOf('\n');
    const QString name = QString::fromUtf8(input.left(firstBreak < 0 ? input.size() : firstBreak));
    const QString path = dir.filePath(QStringLiteral("dictionary.ttb"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(firstBreak < 0 ? QByteArray() : input.mid(firstBreak + 1));
    }
    const auto db = fuzz::freshDatabase();
    try {
        InstallDictionary(*db, path, name);
    } catch (const DictionaryError &) {
        return 0;
    } catch (const DatabaseError &) {
        return 0;
    }
    const QString mode = DecodeModeName(RepositoryTableName(name));
    readResults(*db, mode);
    useMode(*db, mode);
    return 0;
}
