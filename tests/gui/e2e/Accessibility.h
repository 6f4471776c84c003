#pragma once

#include <QDBusConnection>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tesmi::e2e {

// What a screen reader learns about one control.
struct AccessibleNode {
    QString name;
    uint role = 0;
    QString text;         // the contents of text views
    bool showing = false; // on the screen: visible, and its window too
};

inline constexpr uint kRoleText = 61; // AT-SPI's role of a text view

// A private session bus with the desktop's accessibility service on it, the
// way a screen reader reads the program's windows: labels show their texts.
class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();

    // What a program needs to publish its windows here.
    void addTo(QProcessEnvironment &env) const;
    // Every control of every window of the programs on the bus, depth first in
    // the windows' own order.
    QList<AccessibleNode> nodes() const;
    // Where on the screen the first control with this name lies; empty when none has it.
    QRect extentsOf(const QString &name) const;

private:
    // The accessibility service's sockets: one folder per bus, so that
    // parallel tests never take each other's.
    QTemporaryDir runtimeDir_;
    QProcess sessionBus_;
    QString sessionAddress_;
    std::unique_ptr<QDBusConnection> a11y_;
};

// Clicks the middle of the first control with this name once it is on the
// screen; false when none came in time.
bool clickOn(const AccessibilityBus &bus, const QString &name);

// Ctrl+Right on the main window, then the wait until the race runs; false when
// it did not start in time.
bool startRace(const AccessibilityBus &bus, unsigned long mainWindow);

} // namespace tesmi::e2e
