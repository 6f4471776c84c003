// The real program when its file cannot be written: a full disk and a database
// locked by another program. Nothing may crash, nothing committed may change,
// and the user is told in words they can act on.
#include "Accessibility.h"
#include "XSession.h"

#include "modes/BuiltInModes.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool shows(const QList<AccessibleNode> &nodes, const QString &part)
{
    return std::any_of(nodes.begin(), nodes.end(), [&](const AccessibleNode &node) { return node.name.contains(part); });
}

// Not a first run: no greeting in the way.
void prepareDatabase(const QString &path)
{
    auto db = Database::OpenDatabase(path);
    EnsureSchema(*db);
}

TEST(FullDiskE2ETest, LeavingWithAFullDiskTellsWhyAndKeepsTheFile)
{
    SmallDisk disk(16);
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    ProgramRun run(disk.path());
    const QString path = run.file("data.db");
    prepareDatabase(path);
    AccessibilityBus screenReader;
    QProcessEnvironment env;
    screenReader.addTo(env);
    run.start(QStringLiteral("ru_RU.UTF-8"), env);
    const unsigned long main = run.waitForMainWindow();
    ASSERT_NE(main, 0u);

    disk.fill();
    const QByteArray before = readFile(path);
    XSession::instance().closeLikeUser(main);
    const unsigned long message = run.waitForMessageBox();
    ASSERT_NE(message, 0u) << "no message about the failed save";
    EXPECT_TRUE(waitUntil([&] { return shows(screenReader.nodes(), "не хватает места"); }, 5000));
    XSession::instance().pressKey(message, "Return");
    ASSERT_TRUE(run.finished()) << "the program did not end";
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(readFile(path) == before) << "data.db changed";
    disk.free();
    auto db = Database::OpenDatabase(path);
    EXPECT_EQ(db->Query("PRAGMA integrity_check").value(), "ok");
}

} // namespace
