// The list of mistyped words: what the file holds (lines "word\tcount" up to an
// empty line), then the words of races, one race per group of lines. Two copies
// of the program work on the same file.
#include "FuzzSupport.h"

#include "stats/ErrorList.h"

#include <cstdlib>

using namespace tesmi;

namespace {

void storeRows(Database &db, const QStringList &rows)
{
    Statement insert(db, QStringLiteral("insert into _error (letter, koli) values(?, ?)"));
    for (const QString &row : rows)
        insert.run({row.section(u'\t', 0, 0), row.section(u'\t', 1)});
}

// A save writes what the copy holds after merging the other copy's changes, or
// nothing at all when the copy changed nothing since its last save.
void saveAndCheck(Database &db, ErrorList &list)
{
    const QList<ErrorEntry> before = ErrorList::LoadErrorList(db).entries();
    list.SaveErrorList(db);
    const QList<ErrorEntry> after = ErrorList::LoadErrorList(db).entries();
    if (after != list.entries() && after != before)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines = fuzz::lines(data, size);
    const qsizetype gap = lines.indexOf(QString());
    const auto db = fuzz::freshDatabase();
    storeRows(*db, lines.mid(0, gap < 0 ? lines.size() : gap));
    ErrorList first = ErrorList::LoadErrorList(*db);
    ErrorList second = ErrorList::LoadErrorList(*db);
    fuzz::World world;
    QStringList race;
    int copy = 0;
    for (const QString &line : lines.mid(gap < 0 ? lines.size() : gap + 1)) {
        if (!line.isEmpty()) {
            race << line;
            continue;
        }
        ErrorList &list = copy++ % 2 == 0 ? first : second;
        list.MergeMistypedWords(race);
        saveAndCheck(*db, list);
        race.clear();
    }
    first.MergeMistypedWords(race);
    MakeErrorWorkText(race, world.fake.random);
    if (const auto words = OfferErrorDictionary(first, world.fake.prompts))
        MakeErrorWorkText(*words, world.fake.random);
    saveAndCheck(*db, first);
    return 0;
}
