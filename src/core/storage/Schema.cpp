/*
 * Creates, inside one transaction, whatever tables the file lacks: the error tally, _chat, the two
 * built-in modes with their results tables, and the one-row _settings table. Each helper asks
 * TableExists first, so on an existing file EnsureSchema adds only what is missing, and _settings
 * is also repaired column by column. The column layouts and CREATE texts are also offered for mode
 * tables made elsewhere. The returned flag is true only when the regular mode table was created
 * during this call.
 */
#include "storage/Schema.h"

#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Settings.h"

namespace tesmi {

namespace {

const QString kPlaceholderText = QStringLiteral("Это базовый текст, означающий, что нужно обновить текстовую базу!");

// Columns and values of _settings' one row, in declared order.
const QList<SettingPair> &settingsDefaults()
{
    static const QList<SettingPair> defaults{
        {"rangob", "Новичок"}, {"colorcar", "4"}, {"carID", "ЗАЗ_965"}, {"level", "0"},      {"last", kRegularMode},
        {"top", "0"},          {"left", "0"},     {"width", "0"},       {"height", "0"},     {"chk2", "0"},
        {"chk3", "0"},         {"chk4", "0"},     {"chk5", "0"},        {"chk6", "0"},       {"chk7", "0"},
        {"chk8", "0"},         {"chk9", "0"},     {"chk10", "0"},       {"chk11", "0"},      {"fontnumber", "7"},
        {"textsize", "14"},    {"polesize", "1"}, {"lighting", "нет"},  {"speedometr", "1"}, {"errors", "1"},
        {"sekundometr", "1"},  {"polepoz", "0"},  {"limiterrors", "0"}, {"limitkol", "4"},   {"doezd", "0"},
        {"inet", "0"},         {"min", "0"},      {"login", ""},        {"donated", ""},
    };
    return defaults;
}

QString columnList(const QStringList &columns)
{
    // The first column is always declared as the integer key, whatever columns[0] says, so callers
    // put "id" first; {"id","text"} gives "id INTEGER PRIMARY KEY, text TEXT".
    QStringList declared{QStringLiteral("id INTEGER PRIMARY KEY")};
    for (const QString &column : columns.mid(1))
        declared << column + QStringLiteral(" TEXT");
    return declared.join(", ");
}

void insertRow(Database &db, const QString &table, const QList<SettingPair> &values)
{
    QStringList columns;
    QStringList texts;
    for (const auto &[column, value] : values) {
        // Column names are quoted here. The table name arrives either already quoted or as a fixed
        // service name.
        columns << QuoteIdentifier(column);
        texts << value;
    }
    // One placeholder per value, so three values give "?, ?, ?"; the values are bound, never
    // spliced into the SQL.
    const QString marks = QStringList(QList<QString>(texts.size(), QStringLiteral("?"))).join(", ");
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks), texts);
}

QList<SettingPair> builtInModeRow(const QString &text)
{
    // No id is given, so SQLite assigns the key, and the first row of a new table gets 1.
    QList<SettingPair> row{{"text", text}, {"type", "text"}, {"subtype", "text"}};
    row << FirstStartDisplaySettings();
    for (const char *column : {"tek_doehano", "tek_bylo", "all_doehano", "all_bylo"})
        row.append(SettingPair(column, "0"));
    return row;
}

void ensureResultsTable(Database &db, const QString &mode)
{
    if (!db.TableExists(ResultsTableName(mode)))
        db.Execute(CreateResultsTableSql(mode));
}

// Creates a built-in mode table with the given rows; false when it existed.
bool ensureModeTable(Database &db, const QString &mode, const QList<QList<SettingPair>> &rows)
{
    const QString table = EncodeModeName(mode);
    // An existing table is kept as it is, even when its rows differ from these.
    if (db.TableExists(table))
        return false;
    // rows.first() needs at least one row; each caller here passes one or two.
    CreateModeTable(db, mode, BaseLayoutColumns(), rows.first());
    for (const auto &row : rows.mid(1))
        insertRow(db, QuoteIdentifier(table), row);
    return true;
}

void ensureChatTable(Database &db)
{
    if (db.TableExists(QStringLiteral("_chat")))
        return;
    db.Execute(QStringLiteral(
        "CREATE TABLE _chat (id INTEGER PRIMARY KEY, time TEXT, speed TEXT, errorr TEXT, date TEXT, error TEXT)"));
    insertRow(db, QStringLiteral("_chat"),
              {{"time", "0"}, {"speed", "0"}, {"errorr", "300"}, {"date", "600"}, {"error", "4"}});
}

// Older versions made _settings with fewer columns, and a hand-edited file may
// lack any column or the row itself: each missing piece gets its default, and
// what is there keeps its value.
void repairSettingsTable(Database &db)
{
    // LIMIT 0 reads no row, but the statement still reports the table's columns.
    const QStringList present = db.Query(QStringLiteral("SELECT * FROM _settings LIMIT 0")).columns;
    const bool hasRow = db.Query(QStringLiteral("SELECT 1 FROM _settings WHERE id = 1")).count() > 0;
    for (const auto &[column, value] : settingsDefaults()) {
        // SQLite column names ignore case, so "Login" already counts as "login".
        if (present.contains(column, Qt::CaseInsensitive))
            continue;
        // A column added this way is NULL in existing rows, so the default is written into the row
        // that is already there.
        db.Execute(QStringLiteral("ALTER TABLE _settings ADD COLUMN %1 TEXT").arg(QuoteIdentifier(column)));
        if (hasRow)
            SetSetting(db, column, value);
    }
    if (!hasRow)
        insertRow(db, QStringLiteral("_settings"), QList<SettingPair>{{"id", "1"}} + settingsDefaults());
}

void ensureSettingsTable(Database &db)
{
    if (db.TableExists(QStringLiteral("_settings"))) {
        repairSettingsTable(db);
        return;
    }
    QStringList columns{QStringLiteral("id")};
    for (const auto &pair : settingsDefaults())
        columns << pair.first;
    db.Execute(QStringLiteral("CREATE TABLE _settings (%1)").arg(columnList(columns)));
    insertRow(db, QStringLiteral("_settings"), settingsDefaults());
}

} // namespace

const QList<SettingPair> &FirstStartDisplaySettings()
{
    static const QList<SettingPair> settings{{"fontnumber", "7"},  {"textsize", "10"},  {"polesize", "10"},
                                             {"lighting", "нет"},  {"speedometr", "0"}, {"errors", "1"},
                                             {"sekundometr", "1"}, {"polepoz", "0"},    {"limiterrors", "0"},
                                             {"limitkol", "0"},    {"doezd", "0"}};
    return settings;
}

const QStringList &BaseLayoutColumns()
{
    static const QStringList columns{"id",          "text",     "type",        "subtype",    "fontnumber",
                                     "textsize",    "polesize", "lighting",    "speedometr", "errors",
                                     "sekundometr", "polepoz",  "limiterrors", "limitkol",   "doezd",
                                     "tek_doehano", "tek_bylo", "all_doehano", "all_bylo"};
    return columns;
}

const QStringList &DictionaryLayoutColumns()
{
    // The layout is id and text, then two dictionary columns, then the base columns from "type"
    // on, then the two book columns.
    static const QStringList columns = QStringList{"id", "text", "duration", "dlina"} + BaseLayoutColumns().mid(2)
                                       + QStringList{"book_len", "book_poz"};
    return columns;
}

const QStringList &MemorisationLayoutColumns()
{
    static const QStringList columns = QStringList{"id", "text", "prohod", "limitspeed"} + BaseLayoutColumns().mid(2)
                                       + QStringList{"book_len", "book_poz"};
    return columns;
}

void CreateModeTable(Database &db, const QString &mode, const QStringList &columns, const QList<SettingPair> &rowOne)
{
    // The quoted name is passed to insertRow as it is, so the insert reaches the same table.
    const QString table = QuoteIdentifier(EncodeModeName(mode));
    db.Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columnList(columns)));
    insertRow(db, table, rowOne);
}

QString CreateResultsTableSql(const QString &modeName)
{
    return QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, time TEXT, speed TEXT, errorr TEXT, date TEXT, "
                          "error TEXT)")
        .arg(QuoteIdentifier(ResultsTableName(modeName)));
}

bool EnsureSchema(Database &db)
{
    // Any failure below unwinds through the Transaction and rolls back everything, so a file is
    // never left half-built.
    Transaction transaction(db);
    if (!db.TableExists(QStringLiteral("_error")))
        db.Execute(QStringLiteral("CREATE TABLE _error (id INTEGER PRIMARY KEY, letter TEXT, koli TEXT)"));
    ensureChatTable(db);
    ensureResultsTable(db, kRegularMode);
    const bool firstRun =
        ensureModeTable(db, kRegularMode, {builtInModeRow(kPlaceholderText), {{"text", kPlaceholderText}}});
    ensureResultsTable(db, kErrorlessMode);
    // Whether the errorless mode was created does not count toward the first-start flag.
    ensureModeTable(db, kErrorlessMode, {builtInModeRow(QStringLiteral("фыва"))});
    ensureSettingsTable(db);
    transaction.commit();
    return firstRun;
}

} // namespace tesmi
