#pragma once

#include "app/AppPaths.h"
#include "online/ServiceAccess.h"
#include "platform/Platform.h"
#include "util/Guard.h"

namespace tesmi {

class CarsPack;
class Database;

// What every window of the program shares for the whole run.
struct AppContext {
    Platform platform;
    Guard guard;
    AppPaths paths;
    Database &db;
    CarsPack &cars;
    AccessSwitch accessSwitch{}; // loaded by the main window at start-up
    // Read by the main window at start-up and changed only by asking for it, so
    // that a race never waits on the file to learn it.
    QString login{};
};

} // namespace tesmi
