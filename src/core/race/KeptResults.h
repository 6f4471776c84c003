#pragma once

#include "race/RaceResults.h"

namespace tesmi {

// Results the file could not take by the end of a run wait in a small file of
// their own, in the first of the given folders that takes it, until the next
// start stores them.
inline const QString kKeptResultsFileName = QStringLiteral("kept-results.json");

// Writes the results, synced, into the first folder that takes them and
// removes the file from the other folders: the file's path, or empty when no
// folder could take it.
QString SaveKeptResultsFile(const QList<RaceToStore> &results, const QStringList &folders);
// The results waiting in the folders' files, oldest first; entries that cannot
// be read are skipped.
QList<RaceToStore> ReadKeptResultsFiles(const QStringList &folders);
void RemoveKeptResultsFiles(const QStringList &folders);

} // namespace tesmi
