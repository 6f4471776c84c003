#pragma once

// Shared pieces of the fuzz targets: each target is one function,
// LLVMFuzzerTestOneInput, that libFuzzer calls with arbitrary bytes, and that the
// replay tests call with the saved inputs of earlier findings.

#include "storage/Database.h"
#include "storage/Schema.h"
#include "util/Guard.h"

#include "FakePlatform.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace tesmi::fuzz {

inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as lines of text (invalid UTF-8 becomes replacement characters).
inline QStringList lines(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(bytes(data, size)).split(u'\n');
}

// A fresh database in memory with what start-up makes.
inline std::unique_ptr<Database> freshDatabase()
{
    auto db = Database::OpenDatabase(QStringLiteral(":memory:"));
    EnsureSchema(*db);
    return db;
}

// Fakes for the outside world; a guarded failure ends "the program" by throwing
// TerminationRequested, which the targets accept as the program's own answer.
struct World {
    fakes::FakePlatform fake;
    Guard guard{fake.prompts, fake.termination};
};

} // namespace tesmi::fuzz
