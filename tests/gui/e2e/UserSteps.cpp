/*
 * Builds the user-level steps of the end-to-end tests from two sources: the screen reader's list
 * of controls, which AccessibilityBus::nodes reads afresh on each call, and the X session that
 * finds windows and types keys. Most checks take one snapshot and answer at once. comesName,
 * waitForWindowTitled and race poll through waitUntil until their condition holds or its default
 * time runs out.
 */
#include "UserSteps.h"

#include "XSession.h"

#include <gtest/gtest.h>

namespace tesmi::e2e {

namespace {

bool anyNamed(const QList<AccessibleNode> &nodes, const QString &name)
{
    return std::any_of(nodes.begin(), nodes.end(), [&](const AccessibleNode &node) { return node.name == name; });
}

} // namespace

unsigned long startWatched(ProgramRun &run, const AccessibilityBus &bus)
{
    QProcessEnvironment env;
    bus.addTo(env);
    // The program runs in Russian, and the bus's variables go in as the extra environment so that
    // it publishes its windows to this screen reader.
    run.start(QStringLiteral("ru_RU.UTF-8"), env);
    return run.waitForMainWindow();
}

bool hasName(const AccessibilityBus &bus, const QString &name)
{
    return anyNamed(bus.nodes(), name);
}

testing::AssertionResult comesName(const AccessibilityBus &bus, const QString &name)
{
    QList<AccessibleNode> nodes;
    // Each poll keeps its snapshot, so a failure message lists the names of the last poll rather
    // than those of a new read.
    const bool came = waitUntil([&] {
        nodes = bus.nodes();
        return anyNamed(nodes, name);
    });
    if (came)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no \"" << name.toStdString() << "\" among " << nodes.size()
                                       << " parts: " << namesOf(nodes);
}

std::string namesOf(const QList<AccessibleNode> &nodes)
{
    QStringList names;
    for (const AccessibleNode &node : nodes)
        names << node.name;
    return names.join(QStringLiteral(" | ")).toStdString();
}

bool showsName(const AccessibilityBus &bus, const QString &name)
{
    const QList<AccessibleNode> nodes = bus.nodes();
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const AccessibleNode &node) { return node.name == name && node.showing; });
}

bool showsText(const AccessibilityBus &bus, const QString &text)
{
    const QList<AccessibleNode> nodes = bus.nodes();
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const AccessibleNode &node) { return node.text == text && node.showing; });
}

QString transcript(const AccessibilityBus &bus)
{
    // This is the first node with non-empty text in the bus's depth-first order; an empty result
    // means no node had text yet.
    for (const AccessibleNode &node : bus.nodes()) {
        if (!node.text.isEmpty())
            return node.text;
    }
    return {};
}

unsigned long waitForWindowTitled(const QString &caption)
{
    unsigned long found = 0;
    waitUntil([&] {
        const auto windows = XSession::instance().windowsTitled(caption);
        // The front is the widest match, since windowsTitled sorts widest first; 0 keeps the poll
        // going.
        found = windows.isEmpty() ? 0 : windows.front();
        return found != 0;
    });
    return found;
}

void race(const AccessibilityBus &bus, unsigned long main, const QString &text)
{
    ASSERT_TRUE(startRace(bus, main)) << "no start";
    // 150 ms between keys. The transcript must then equal the whole text, so a lost or doubled
    // character fails the step.
    XSession::instance().typeText(main, text, 150);
    ASSERT_TRUE(waitUntil([&] { return transcript(bus) == text; })) << transcript(bus).toStdString();
}

} // namespace tesmi::e2e
