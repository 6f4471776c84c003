/*
 * Checks that SingleInstance gives a lock file to one holder at a time: a repeated acquire by the
 * holder succeeds, a second object is refused, and a new one succeeds once the first is destroyed.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// The process id in the name keeps concurrent test processes off each other's lock.
const QString kLockFile =
    SingleInstance::userLockFile(QStringLiteral("SVOFF-test-%1").arg(QCoreApplication::applicationPid()));

TEST(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstGoesAway)
{
    {
        SingleInstance first(kLockFile);
        ASSERT_TRUE(first.acquire());
        EXPECT_TRUE(first.acquire()) << "asking again keeps the lock";
        SingleInstance second(kLockFile);
        EXPECT_FALSE(second.acquire());
    }
    SingleInstance third(kLockFile);
    EXPECT_TRUE(third.acquire());
    QFile::remove(kLockFile);
}

} // namespace
