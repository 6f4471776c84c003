#pragma once

#include "StoreDatabase.h"

#include <QStringList>

namespace tesmi::server {

// Copies every row of `from` into `to`, which must hold none yet, in one
// transaction of `to`, then reads the rows back from `to` and compares them
// with the source's, row by row: kept only when all are equal. Both must hold
// the current schema. Returns "TABLE: N copied" for each table; throws
// StoreError on any failure, leaving `to` as it was.
QStringList MigrateStore(StoreDatabase &from, StoreDatabase &to);

} // namespace tesmi::server
