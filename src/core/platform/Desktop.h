#pragma once

#include <QString>

namespace tesmi {

// Facts about the desktop the program runs on, probed by the window layer, and
// the desktop's own handler of web addresses.
class Desktop {
public:
    virtual ~Desktop() = default;
    // True when some top-level window of any application carries this caption.
    virtual bool topLevelWindowExists(const QString &caption) const = 0;
    virtual bool capsLockOn() const = 0;
    virtual bool mainWindowActive() const = 0;
    // The machine has a network connection (what the online features test
    // before they go out). Callable from any thread.
    virtual bool connectionAvailable() const = 0;
    // Opens a web address with the user's browser.
    virtual void openAddress(const QString &address) = 0;
};

} // namespace tesmi
