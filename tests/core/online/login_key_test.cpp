/*
 * Tests LoginKeyStore, which keeps a login key in a file under the app's data directory, and
 * ParseLoginKey, which reads a typed or pasted key. The store draws its random bytes from a source
 * it is given. The fixture passes CountedBytes, which fixes the bytes and counts the draws, and
 * SystemSecureBytes is checked on its own.
 */
#include "online/LoginKey.h"

#include "app/AppPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// Counts the draws, so that a test sees when a key is made.
struct CountedBytes {
    QByteArray operator()(int count)
    {
        ++*draws;
        // Every byte is 0xA5, so a made key can be predicted exactly.
        return QByteArray(count, char(0xA5));
    }
    // Held through shared_ptr, so any copy of the functor, such as one a store might keep, counts
    // into the same integer that the test reads.
    std::shared_ptr<int> draws = std::make_shared<int>(0);
};

class LoginKeyStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    AppPaths paths{dir.path()};
    CountedBytes random;
    // Members initialize in declaration order, so dir exists before paths uses its path and paths
    // exists before keys.
    LoginKeyStore keys{paths, random};
};

TEST_F(LoginKeyStoreTest, MakesOneKeyOfSecureBytesAndKeepsItForTheUserAlone)
{
    EXPECT_EQ(keys.read(), std::nullopt) << "nothing before the first use";
    const QByteArray key = keys.readOrMake();
    // 16 bytes of 0xA5 become 32 lowercase hex characters, "a5" repeated.
    EXPECT_EQ(key, QByteArray(16, char(0xA5)).toHex()) << "128 bits in hexadecimal";
    EXPECT_EQ(*random.draws, 1);
    EXPECT_EQ(QFile::permissions(keys.file()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(keys.file(), paths.dataFile("login.key")) << "beside data.db";

    // A new store over the same directory must read the saved key rather than draw again.
    LoginKeyStore afterRestart(paths, random);
    EXPECT_EQ(afterRestart.readOrMake(), key);
    EXPECT_EQ(*random.draws, 1) << "kept, not made again";
}

TEST_F(LoginKeyStoreTest, SystemSourceGivesDifferentKeys)
{
    EXPECT_EQ(SystemSecureBytes(16).size(), 16);
    EXPECT_NE(SystemSecureBytes(16), SystemSecureBytes(16));
}

TEST_F(LoginKeyStoreTest, StoresAPastedKeyInPlaceOfTheOld)
{
    keys.readOrMake();
    const QByteArray pasted(32, 'c');
    ASSERT_TRUE(keys.store(pasted));
    EXPECT_EQ(keys.readOrMake(), pasted);
    // After the rewrite, group and others still cannot read the file.
    EXPECT_EQ(QFile::permissions(keys.file()) & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(LoginKeyStoreTest, MakesNoKeyWhereItCannotBeKept)
{
    // With the write bit gone, nothing can be created in the directory.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool writable = QFile(dir.filePath("probe")).open(QIODevice::WriteOnly); // root writes anyway
    QFile::remove(dir.filePath("probe"));
    // A process that may write anyway, such as root, skips the check.
    if (!writable) {
        EXPECT_EQ(keys.readOrMake(), QByteArray()) << "a key that would be lost must take no login";
    }
    // Restores the write bit so that QTemporaryDir can delete the directory.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(LoginKeyTest, ReadsATypedOrPastedKey)
{
    const QByteArray key = "0123456789abcdef0123456789abcdef";
    // Surrounding whitespace, upper case and hyphens between groups are all accepted and yield the
    // same lowercase key.
    for (const char *text : {"0123456789abcdef0123456789abcdef", "  0123456789ABCDEF0123456789ABCDEF\n",
                             "01234567-89abcdef-01234567-89abcdef"})
        EXPECT_EQ(ParseLoginKey(QString::fromLatin1(text)), key) << text;
    // An empty text, 16 characters, a non-hex 'g' and Cyrillic letters are all refused.
    for (const char *text : {"", "0123456789abcdef", "0123456789abcdef0123456789abcdeg", "ключ"})
        EXPECT_EQ(ParseLoginKey(QString::fromUtf8(text)), std::nullopt) << text;
}

} // namespace
