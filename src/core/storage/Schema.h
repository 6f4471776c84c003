#pragma once

#include "modes/BuiltInModes.h"
#include "storage/Settings.h"

#include <QString>
#include <QStringList>

namespace tesmi {

class Database;

// Columns of a mode table made at start-up, in order (id first).
const QStringList &BaseLayoutColumns();
// The display settings of a mode made at the first start; the dictionaries that
// ship with the program carry the same, so reinstalling one changes no look.
const QList<SettingPair> &FirstStartDisplaySettings();
// A user's dictionary: its duration and text length, the base columns, then the
// number of its texts and the reading place.
const QStringList &DictionaryLayoutColumns();
// A memorisation set: rounds left and the speed limit instead of duration and length.
const QStringList &MemorisationLayoutColumns();
// Creates a mode table with these columns (id first, every other one text) and
// its row 1 with the given values.
void CreateModeTable(Database &db, const QString &mode, const QStringList &columns, const QList<SettingPair> &rowOne);
// The statement that creates every results table.
QString CreateResultsTableSql(const QString &modeName);

// Creates the service tables and the two built-in modes that are missing, and
// gives _settings the columns and the row it lacks, with their defaults. True
// when the Обычный mode table had to be made: a first run with an empty text base.
bool EnsureSchema(Database &db);

} // namespace tesmi
