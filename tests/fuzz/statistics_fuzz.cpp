// Reading a mode's results: the summary, the statistics window's figures and
// the export, over rows "time;speed;errorr;date;error" a hand may have edited.
// The first line is the stored points.
#include "FuzzSupport.h"

#include "modes/BuiltInModes.h"
#include "progress/ModeSummary.h"
#include "stats/Statistics.h"
#include "stats/StatisticsExport.h"
#include "storage/ModeName.h"
#include "storage/Settings.h"

#include <cstdlib>

using namespace tesmi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines = fuzz::lines(data, size);
    const auto db = fuzz::freshDatabase();
    SetSetting(*db, QStringLiteral("level"), lines.value(0));
    {
        Transaction transaction(*db);
        Statement insert(*db, QStringLiteral("INSERT INTO %1 (time, speed, errorr, date, error) VALUES (?, ?, ?, ?, ?)")
                                  .arg(QuoteIdentifier(ResultsTableName(kRegularMode))));
        for (const QString &line : lines.mid(1)) {
            QStringList row = line.split(u';');
            row.resize(5);
            insert.run(row);
        }
        transaction.commit();
    }
    // Hand-edited results end no program: no guarded failure may come of them.
    fuzz::World world;
    const SummaryView view = RefreshModeSummary(*db, kRegularMode, QStringLiteral("Новичок"), world.guard);
    // A summary shows a percentage, never an overflow of one.
    if (view.Label22.size() > QStringLiteral("10000,00%").size())
        std::abort();
    const ModeStatistics statistics = LoadModeStatistics(*db, kRegularMode);
    if (statistics.races.size() != lines.size() - 1)
        std::abort();
    StatisticsExportBytes(*db, kRegularMode);
    return 0;
}
