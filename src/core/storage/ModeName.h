#pragma once

#include <QString>

#include <optional>

namespace tesmi {

// A mode's display name as the name of its mode table: Cyrillic letters, the space
// and the hyphen become four-letter Latin codes, everything else stays.
QString EncodeModeName(const QString &name);
// The reverse, rule by rule in the same order; letter case is significant.
QString DecodeModeName(const QString &tableName);
// The results table of a mode: "_" followed by its mode table's name.
QString ResultsTableName(const QString &modeName);

// Why `name` cannot name a mode, in words for the user; nothing when it can. A
// mode's name holds letters, digits, spaces, hyphens and "_", and its tables may
// be neither the program's service tables nor SQLite's own. Every place that
// makes a mode asks here.
std::optional<QString> ModeNameRefusal(const QString &name);
// Whether a table of the file is a usable mode's table: its decoded name passes
// the check above and encodes back to this very table.
bool IsModeTable(const QString &table);

} // namespace tesmi
