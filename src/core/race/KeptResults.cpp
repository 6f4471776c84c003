/*
 * Keeps races that wait to be stored in a compact JSON array. Each race is an object with the
 * mode, the row as an array of strings, and the points as decimal text. Saving tries the folders
 * in order, and after the first successful write it removes the file from every other folder.
 * Reading joins the files of all folders in folder order and drops the entries that fromJson
 * rejects.
 */
#include "race/KeptResults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace tesmi {

namespace {

QString filePath(const QString &folder)
{
    return QDir(folder).filePath(kKeptResultsFileName);
}

QJsonObject toJson(const RaceToStore &race)
{
    return {{QStringLiteral("mode"), race.mode},
            {QStringLiteral("row"), QJsonArray::fromStringList(race.row)},
            {QStringLiteral("points"), QString::number(race.points)}};
}

std::optional<RaceToStore> fromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    RaceToStore race;
    race.mode = object.value(QStringLiteral("mode")).toString();
    for (const QJsonValue &field : object.value(QStringLiteral("row")).toArray())
        race.row.append(field.toString());
    bool ok = false;
    race.points = object.value(QStringLiteral("points")).toString().toLongLong(&ok);
    // Rejects an empty mode, points that do not parse, or a row that is neither empty nor five
    // fields.
    if (race.mode.isEmpty() || !ok || !(race.row.isEmpty() || race.row.size() == 5))
        return std::nullopt;
    return race;
}

// QSaveFile syncs the file before it takes the place of the old one.
bool write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Until commit, the old file stays in place; a failed open or a short write leaves it as it
    // was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QString SaveKeptResultsFile(const QList<RaceToStore> &results, const QStringList &folders)
{
    QJsonArray list;
    for (const RaceToStore &race : results)
        list.append(toJson(race));
    const QByteArray bytes = QJsonDocument(list).toJson(QJsonDocument::Compact);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (write(filePath(folders[i]), bytes)) {
            // All folders except the i-th: those before it and those after it.
            RemoveKeptResultsFiles(folders.mid(0, i) + folders.mid(i + 1));
            return filePath(folders[i]);
        }
    }
    // No folder took the file, and the files already in the other folders are left alone.
    return QString();
}

QList<RaceToStore> ReadKeptResultsFiles(const QStringList &folders)
{
    QList<RaceToStore> results;
    for (const QString &folder : folders) {
        QFile file(filePath(folder));
        // A missing or unreadable file is skipped.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file that is not a JSON array reads as an empty array and adds nothing.
        for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
            if (const std::optional<RaceToStore> race = fromJson(value))
                results.append(*race);
        }
    }
    return results;
}

void RemoveKeptResultsFiles(const QStringList &folders)
{
    for (const QString &folder : folders)
        QFile::remove(filePath(folder));
}

} // namespace tesmi
