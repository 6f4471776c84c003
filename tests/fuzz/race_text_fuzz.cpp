// Race text generation from arbitrary row-1 settings. Input lines: type,
// subtype, dlina, book_len, book_poz, prohod, duration, then one text per line;
// a text line "<id>\t<text>" gives its row that id.
#include "FuzzSupport.h"

#include "modes/ModeSession.h"
#include "modes/RaceText.h"
#include "storage/ModeName.h"

using namespace tesmi;

namespace {

// The first seven input lines fill these columns in this order.
const QStringList kSettings{"type", "subtype", "dlina", "book_len", "book_poz", "prohod", "duration"};

void makeMode(Database &db, const QStringList &lines)
{
    const QString table = QuoteIdentifier(EncodeModeName(QStringLiteral("Фаззинг")));
    QStringList declared{QStringLiteral("id INTEGER PRIMARY KEY"), QStringLiteral("text TEXT"),
                         QStringLiteral("limitspeed TEXT")};
    for (const QString &column : kSettings)
        declared << column + QStringLiteral(" TEXT");
    db.Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, declared.join(", ")));
    db.Execute(CreateResultsTableSql(QStringLiteral("Фаззинг")));
    QStringList values;
    // QStringList::value gives an empty string past the end, so a short input leaves the later
    // settings empty.
    for (qsizetype i = 0; i < kSettings.size(); ++i)
        values << lines.value(i);
    // Row 1 holds the settings, with limitspeed fixed at '0'; one placeholder per setting binds
    // each value as data, whatever text it holds.
    db.Execute(QStringLiteral("INSERT INTO %1 (id, limitspeed, %2) VALUES (1, '0', %3)")
                   .arg(table, kSettings.join(", "), QStringList(QList<QString>(kSettings.size(), "?")).join(", ")),
               values);
    // A line with an id replaces that row whole, so an id of 1 leaves row 1 with its text alone
    // and every settings column null.
    Statement withId(db, QStringLiteral("INSERT OR REPLACE INTO %1 (id, text) VALUES (?, ?)").arg(table));
    Statement append(db, QStringLiteral("INSERT INTO %1 (text) VALUES (?)").arg(table));
    for (const QString &line : lines.mid(kSettings.size())) {
        const qsizetype tab = line.indexOf(u'\t');
        bool isId = false;
        // tab > 0 needs a non-empty id before the tab: "12\tword" stores "word" as row 12, while
        // "\tword" or "x\tword" is appended whole, tab included.
        const qint64 id = tab > 0 ? line.left(tab).toLongLong(&isId) : 0;
        if (isId)
            withId.run({QString::number(id), line.mid(tab + 1)});
        else
            append.run({line});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines = fuzz::lines(data, size);
    const auto db = fuzz::freshDatabase();
    makeMode(*db, lines);
    fuzz::World world;
    // Only a guarded termination is accepted as an answer; any other exception leaves the target
    // uncaught.
    try {
        const ModeKind kind = LoadModeKind(*db, QStringLiteral("Фаззинг"));
        RaceTextGenerator generator(*db, world.fake.random, world.guard);
        // Three deals from one generator with the same kind, 5 marathon minutes and no previous
        // text id.
        for (int race = 0; race < 3; ++race)
            generator.MakeRaceText(QStringLiteral("Фаззинг"), kind, 5, QString());
    } catch (const TerminationRequested &) {
    }
    return 0;
}
