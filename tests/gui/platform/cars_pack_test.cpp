/*
 * Checks that CarsPack reads named pictures from the bundle file and refuses a missing file or one
 * that is no bundle. The not-held-open checks read the process's memory map only after the event
 * loop has run. So picture() may keep the file mapped within one action but must have let go once
 * control is back in the loop.
 */
#include "platform/CarsPack.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// Canonical, since the memory map lists resolved paths and an unresolved one might never match.
const QString kPack = QFileInfo(QStringLiteral(TESMI_CARS_PACK)).canonicalFilePath();

// Linux-only: /proc/self/maps names every file mapped into this process, so finding the path there
// means the bundle is still open.
bool packMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(kPack.toUtf8());
}

// The bundle is read now and then; held open, its pages would stay resident
// for the whole session.
TEST(CarsPackTest, ReadsPicturesAndKeepsNothingOpenBackInTheEventLoop)
{
    CarsPack cars;
    ASSERT_TRUE(cars.open(kPack));
    // Returns control to the event loop, where anything the pack keeps until the action ends must
    // be released.
    QCoreApplication::processEvents();
    EXPECT_FALSE(packMapped()) << "the check that the file is a bundle leaves it open";

    const QPixmap track = cars.picture(QStringLiteral("track"));
    EXPECT_EQ(track.size(), QSize(600, 24));
    EXPECT_FALSE(cars.picture(QStringLiteral("ЗАЗ_965_Red")).isNull()) << "a second picture in the same action";
    QCoreApplication::processEvents();
    EXPECT_FALSE(packMapped());

    EXPECT_EQ(cars.picture(QStringLiteral("finish")).size(), QSize(40, 50)) << "opened again for a later action";
    EXPECT_TRUE(cars.picture(QStringLiteral("no such picture")).isNull());
    QCoreApplication::processEvents();
    EXPECT_FALSE(packMapped());
}

TEST(CarsPackTest, RefusesAMissingFileOrOneThatIsNoBundle)
{
    QTemporaryDir dir;
    const QString notABundle = dir.filePath(QStringLiteral("cars.dll"));
    QFile file(notABundle);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ this is no picture bundle");
    file.close();

    // A path that does not exist and a file with the wrong content must both fail open() and leave
    // picture() returning null.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.dll")), notABundle}) {
        CarsPack cars;
        EXPECT_FALSE(cars.open(path)) << path.toStdString();
        EXPECT_TRUE(cars.picture(QStringLiteral("track")).isNull()) << path.toStdString();
    }
}

} // namespace
