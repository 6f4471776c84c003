#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tesmi {

class Database;

struct ModeEntry {
    QString name; // display name
    int resultCount = 0;

    // How the pick list shows the mode: "Обычный (250)".
    QString caption() const { return QStringLiteral("%1 (%2)").arg(name).arg(resultCount); }
};

// The mode tables of the file (their encoded names), in the file's order.
QStringList ModeTables(Database &db);
// Every mode in the file with its number of results, most results first.
QList<ModeEntry> FillModeList(Database &db);
// Whether the file holds the texts table of a mode of that name, one the program
// can use.
bool ModeExists(Database &db, const QString &mode);
// Results stored for a mode; a mode whose results table is missing has none.
int CountResults(Database &db, const QString &mode);

} // namespace tesmi
