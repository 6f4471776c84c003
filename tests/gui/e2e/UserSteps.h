#pragma once

#include "Accessibility.h"
#include "XSession.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

// What a user does and sees in the real program, step by step, through the
// screen reader's view of its windows and real keys and clicks.
namespace tesmi::e2e {

// The program started in Russian with the screen reader watching it: its main window, or 0.
unsigned long startWatched(ProgramRun &run, const AccessibilityBus &bus);
bool hasName(const AccessibilityBus &bus, const QString &name);
// Waits until a part with this name is there; a failure lists every name the
// screen reader found instead (none at all: the program is not on the bus).
testing::AssertionResult comesName(const AccessibilityBus &bus, const QString &name);
// The names of these parts, for a failure's message.
std::string namesOf(const QList<AccessibleNode> &nodes);
// A part with this name, or this text, that is on the screen now.
bool showsName(const AccessibilityBus &bus, const QString &name);
bool showsText(const AccessibilityBus &bus, const QString &text);
// The first text view's contents: the race's transcript.
QString transcript(const AccessibilityBus &bus);
// The window with this caption once it shows; 0 when none did in time.
unsigned long waitForWindowTitled(const QString &caption);
// Ctrl+Right, the countdown, then the text typed to its end.
void race(const AccessibilityBus &bus, unsigned long main, const QString &text);

} // namespace tesmi::e2e
