/*
 * Builds a mode in a Database the way a dictionary stores it, plus that mode's results table.
 * addMode() creates both tables and fills them in one transaction. Row 1 holds every column in
 * `columns`: built-in defaults, overridden by ModeSpec::settings, with the first text. Each
 * further text gets a row of its own that sets only `text`. addResults() only inserts, so the
 * results table must already exist; in this fixture addMode() is what creates it.
 */
#pragma once

#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"

#include <QMap>
#include <QStringList>

namespace tesmi::fakes {

// A mode as a dictionary would be stored: every column a kind may read, row 1
// with settings and the first text, one text per further row.
struct ModeSpec {
    // With texts empty, row 1 gets an empty text and book_len "0", and no further rows are added.
    ModeSpec(QString name, QString type = "text", QString subtype = "text", QStringList texts = {"Первый текст."},
             QMap<QString, QString> settings = {})
        : name(std::move(name)), type(std::move(type)), subtype(std::move(subtype)), texts(std::move(texts)),
          settings(std::move(settings))
    {
    }

    QString name;
    QString type;
    QString subtype;
    QStringList texts;
    QMap<QString, QString> settings; // row-1 values beyond the defaults
};

inline void addMode(Database &db, const ModeSpec &mode)
{
    // This order fixes both the CREATE TABLE column list and the order of the bound values.
    static const QStringList columns{
        "text",     "duration", "dlina",       "prohod",     "limitspeed",  "type",        "subtype",  "fontnumber",
        "textsize", "polesize", "lighting",    "speedometr", "errors",      "sekundometr", "polepoz",  "limiterrors",
        "limitkol", "doezd",    "tek_doehano", "tek_bylo",   "all_doehano", "all_bylo",    "book_len", "book_poz"};
    // book_len counts all texts, so three texts give "3".
    QMap<QString, QString> row{{"duration", "0"},    {"dlina", "300"},
                               {"prohod", "6"},      {"limitspeed", "0"},
                               {"type", mode.type},  {"subtype", mode.subtype},
                               {"fontnumber", "7"},  {"textsize", "10"},
                               {"polesize", "10"},   {"lighting", "нет"},
                               {"speedometr", "1"},  {"errors", "1"},
                               {"sekundometr", "1"}, {"polepoz", "0"},
                               {"limiterrors", "0"}, {"limitkol", "0"},
                               {"doezd", "0"},       {"tek_doehano", "0"},
                               {"tek_bylo", "0"},    {"all_doehano", "0"},
                               {"all_bylo", "0"},    {"book_len", QString::number(mode.texts.size())},
                               {"book_poz", "0"}};
    row["text"] = mode.texts.value(0);
    // Settings may override any default, type and subtype included. Keys not listed in `columns`
    // are kept in `row` but never read.
    for (auto it = mode.settings.begin(); it != mode.settings.end(); ++it)
        row[it.key()] = it.value();
    const QString table = QuoteIdentifier(EncodeModeName(mode.name));
    QStringList declared{"id INTEGER PRIMARY KEY"};
    QStringList values;
    // Every column is declared TEXT; id is the only extra column.
    for (const QString &column : columns) {
        declared << column + " TEXT";
        values << row.value(column);
    }
    Transaction transaction(db);
    db.Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, declared.join(", ")));
    db.Execute(CreateResultsTableSql(mode.name));
    // One "?" per column, 24 in all, bound to `values` in column order.
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, columns.join(", "), QStringList(QList<QString>(columns.size(), "?")).join(", ")),
               values);
    // Further rows set only text, leaving the other columns NULL. With texts {"a","b","c"}, row 1
    // holds "a" and rows 2 and 3 hold "b" and "c".
    Statement insert(db, QStringLiteral("INSERT INTO %1 (text) VALUES (?)").arg(table));
    for (const QString &text : mode.texts.mid(1))
        insert.run({text});
    transaction.commit();
}

// Inserts `count` identical rows in one transaction; a count of 0 or less inserts none.
inline void addResults(Database &db, const QString &mode, int count, const QString &speed = "300")
{
    Transaction transaction(db);
    Statement insert(db, QStringLiteral("INSERT INTO %1 (time, speed, errorr, date, error) VALUES (?, ?, ?, ?, ?)")
                             .arg(QuoteIdentifier(ResultsTableName(mode))));
    for (int i = 0; i < count; ++i)
        insert.run({"60", speed, "1,000", "09.12.2010 9:05:03", "3"});
    transaction.commit();
}

} // namespace tesmi::fakes
