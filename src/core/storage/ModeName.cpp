/*
 * Maps a mode's display name to an SQLite table name through a fixed character table, decides
 * which names may become modes, and recognises mode tables in a file. EncodeModeName swaps each
 * listed character for its four-letter code and leaves every other character as it is.
 * DecodeModeName swaps the codes back in table order. ModeNameRefusal validates a name, and
 * IsModeTable combines decoding, that validation and re-encoding.
 */
#include "storage/ModeName.h"

#include "util/Formatting.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace tesmi {

namespace {

// One character of a display name and the Latin code that stands for it in table names.
struct Rule {
    QChar character;
    const char *code;
};

// Read row by row, left to right: а, А, б, Б, …, я, Я, space, hyphen. The codes aaar
// and aaba are never used, and В is the one capital whose code is not upper-cased.
const std::array<Rule, 68> &rules()
{
    // Built once on first use, then shared by every encode, decode and check.
    static const std::array<Rule, 68> table{{
        {u'а', "aaaa"}, {u'А', "AAAA"}, {u'б', "aaab"}, {u'Б', "AAAB"}, {u'в', "aaac"}, {u'В', "aaaC"}, {u'г', "aaad"},
        {u'Г', "AAAD"}, {u'д', "aaae"}, {u'Д', "AAAE"}, {u'е', "aaaf"}, {u'Е', "AAAF"}, {u'ё', "aaag"}, {u'Ё', "AAAG"},
        {u'ж', "aaah"}, {u'Ж', "AAAH"}, {u'з', "aaai"}, {u'З', "AAAI"}, {u'и', "aaaj"}, {u'И', "AAAJ"}, {u'й', "aaak"},
        {u'Й', "AAAK"}, {u'к', "aaal"}, {u'К', "AAAL"}, {u'л', "aaam"}, {u'Л', "AAAM"}, {u'м', "aaan"}, {u'М', "AAAN"},
        {u'н', "aaao"}, {u'Н', "AAAO"}, {u'о', "aaap"}, {u'О', "AAAP"}, {u'п', "aaaq"}, {u'П', "AAAQ"}, {u'р', "aaas"},
        {u'Р', "AAAS"}, {u'с', "aaat"}, {u'С', "AAAT"}, {u'т', "aaau"}, {u'Т', "AAAU"}, {u'у', "aaav"}, {u'У', "AAAV"},
        {u'ф', "aaaw"}, {u'Ф', "AAAW"}, {u'х', "aaax"}, {u'Х', "AAAX"}, {u'ц', "aaay"}, {u'Ц', "AAAY"}, {u'ч', "aaaz"},
        {u'Ч', "AAAZ"}, {u'ш', "aabb"}, {u'Ш', "AABB"}, {u'щ', "aabc"}, {u'Щ', "AABC"}, {u'ъ', "aabd"}, {u'Ъ', "AABD"},
        {u'ы', "aabe"}, {u'Ы', "AABE"}, {u'ь', "aabf"}, {u'Ь', "AABF"}, {u'э', "aabg"}, {u'Э', "AABG"}, {u'ю', "aabh"},
        {u'Ю', "AABH"}, {u'я', "aabi"}, {u'Я', "AABI"}, {u' ', "aabj"}, {u'-', "AABJ"},
    }};
    return table;
}

bool encodedCharacter(QChar c)
{
    return std::any_of(rules().begin(), rules().end(), [c](const Rule &rule) { return rule.character == c; });
}

bool allowedInModeName(QChar c)
{
    // Cyrillic letters missing from the table, and every other character, are refused.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
           || encodedCharacter(c);
}

// Results tables are "_" and the mode table's name, so these names would make a
// mode's results table one of the service tables. SQLite refuses "sqlite_" names.
bool reservedTableName(const QString &table)
{
    static const QStringList services{"settings", "chat", "error", "AZ", "donate"};
    // The comparison ignores case because SQLite treats table names case-insensitively. It
    // receives the encoded name, so a Cyrillic name is checked as the table it would become.
    return services.contains(table, Qt::CaseInsensitive) || table.startsWith(u"sqlite_", Qt::CaseInsensitive);
}

} // namespace

QString EncodeModeName(const QString &name)
{
    QString encoded = name;
    // Each rule replaces a Cyrillic character, a space or a hyphen with Latin letters that no
    // later rule looks for, so the order of the rules does not affect encoding.
    for (const Rule &rule : rules())
        encoded.replace(rule.character, QLatin1String(rule.code));
    return encoded;
}

QString DecodeModeName(const QString &tableName)
{
    QString decoded = tableName;
    // Case-sensitive matching keeps codes that differ only in letter case apart, such as those of
    // в and В.
    for (const Rule &rule : rules())
        decoded.replace(QLatin1String(rule.code), QString(rule.character), Qt::CaseSensitive);
    return decoded;
}

QString ResultsTableName(const QString &modeName)
{
    return '_' + EncodeModeName(modeName);
}

std::optional<QString> ModeNameRefusal(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Название словаря не может быть пустым.");
    // Every UTF-16 unit is checked on its own, so a character outside the basic plane is refused.
    if (!std::all_of(name.begin(), name.end(), allowedInModeName))
        return QStringLiteral("Название словаря \"%1\" может состоять только из букв, цифр, пробелов, дефисов и знаков "
                              "подчеркивания.")
            .arg(MessageExcerpt(name));
    // Refused because each results table begins with "_", as do the service tables.
    if (name.startsWith(u'_'))
        return QStringLiteral("Название словаря не может начинаться со знака подчеркивания.");
    // A mode named "settings" would encode unchanged, and its results table "_settings" would be
    // the settings table.
    if (reservedTableName(EncodeModeName(name)))
        return QStringLiteral("Название \"%1\" занято служебными данными программы. Выберите другое название.")
            .arg(MessageExcerpt(name));
    return std::nullopt;
}

bool IsModeTable(const QString &table)
{
    const QString name = DecodeModeName(table);
    // The round trip rejects tables whose decoded name encodes to a different table. Service
    // tables such as "_settings" fail the leading-underscore rule.
    return !ModeNameRefusal(name) && EncodeModeName(name) == table;
}

} // namespace tesmi
