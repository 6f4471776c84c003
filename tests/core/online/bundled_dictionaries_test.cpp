// The dictionaries the build writes for the shipped modes.
#include "modes/ModeSession.h"
#include "modes/RaceText.h"
#include "online/Repository.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"
#include "util/Guard.h"

#include "FakePlatform.h"
#include "TempDatabase.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

struct BundledMode {
    // Mode name as stored in the dictionaries.
    const char *name;
    const char *type;
    // Bounds on the length of each stored text.
    int shortest; // texts, or rows for the exercise and word modes
    int longest;
    // Whether texts are checked against the English layout rather than the Russian one.
    bool english;
};

// Characters with a key (with or without Shift) on the layout.
bool typeable(const QString &text, bool english)
{
    // The Russian layout's non-letter keys, space included.
    static const QString russianSigns = QStringLiteral(" 0123456789!\"№;%:?*()_+-=\\/.,");
    for (const QChar c : text) {
        // English allows printable ASCII, 0x20 to 0x7E. Russian allows а–я, А–Я and the signs
        // above, with ё and Ё listed on their own because they lie outside those code ranges.
        const bool ok = english ? (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
                                : ((c >= u'а' && c <= u'я') || (c >= u'А' && c <= u'Я') || c == u'ё' || c == u'Ё'
                                   || russianSigns.contains(c));
        if (!ok)
            return false;
    }
    return true;
}

const QList<BundledMode> &bundledModes()
{
    // Each shipped mode with its kind and length bounds; the tests treat this list as the complete
    // set of shipped modes.
    static const QList<BundledMode> modes{
        {"Обычный", "text", 150, 600, false},
        {"Короткие_тексты", "text", 40, 150, false},
        {"Спринт", "text", 10, 80, false},
        {"Мини_марафон", "marathon", 3000, 5000, false},
        {"Марафон", "marathon", 9000, 11000, false},
        {"Обычный_in_English", "text", 150, 600, true},
        {"Частотный_словарь", "slova", 1, 30, false},
        {"Цифры", "digits", 1, 100, false},
        {"Буквы", "liter", 1, 100, false},
        {"Letters", "letters", 1, 100, true},
        {"Обучение", "trainer", 50, 300, false},
        {"ХРУСТяшки", "trainer", 40, 300, false},
    };
    return modes;
}

class BundledDictionariesTest : public TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
        // Обычный's value for every setting column is taken after EnsureSchema and before any
        // install, so later checks compare against the first-start state.
        for (int s = 0; s < kSettingCount; ++s)
            firstStartLook << GetModeSetting(*db, kRegularMode, SettingColumn(Setting(s)));
        // Then every bundled file is installed from the TESMI_DICTIONARIES folder.
        for (const RepositoryFile &file : BundledFiles(QStringLiteral(TESMI_DICTIONARIES)))
            InstallDictionary(*db, file.path, file.name);
    }

    QStringList texts(const QString &mode)
    {
        // The encoded table name is quoted before it is placed in the query.
        return db->QueryColumn(QStringLiteral("SELECT text FROM %1").arg(QuoteIdentifier(EncodeModeName(mode))));
    }

    QStringList firstStartLook; // Обычный's display settings before any install
};

TEST_F(BundledDictionariesTest, OneFilePerShippedModeAndNothingElse)
{
    QStringList names;
    // Each file name maps back to its mode through the repository table name and DecodeModeName.
    for (const RepositoryFile &file : BundledFiles(QStringLiteral(TESMI_DICTIONARIES)))
        names << DecodeModeName(RepositoryTableName(file.name));
    QStringList expected;
    for (const BundledMode &mode : bundledModes())
        expected << QString::fromUtf8(mode.name);
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    // The file count in the folder must equal the mode count, so no extra file sits beside them.
    EXPECT_EQ(QDir(QStringLiteral(TESMI_DICTIONARIES)).entryList(QDir::Files).size(), expected.size());
}

TEST_F(BundledDictionariesTest, EveryModeHasItsKindAndTypeableTextsOfItsLength)
{
    for (const BundledMode &bundled : bundledModes()) {
        const QString mode = QString::fromUtf8(bundled.name);
        SCOPED_TRACE(bundled.name);
        EXPECT_EQ(GetModeSetting(*db, mode, "type"), bundled.type);
        EXPECT_EQ(GetModeSetting(*db, mode, "subtype"), "text");
        EXPECT_TRUE(db->TableExists(ResultsTableName(mode)));
        const QStringList all = texts(mode);
        // book_len must equal the number of stored rows.
        EXPECT_EQ(GetModeSetting(*db, mode, "book_len"), QString::number(all.size()));
        for (const QString &text : all) {
            EXPECT_TRUE(typeable(text, bundled.english)) << text.toStdString();
            EXPECT_GE(text.size(), bundled.shortest) << text.toStdString();
            EXPECT_LE(text.size(), bundled.longest) << text.toStdString();
            // simplified() returns text with no tabs, line breaks or repeated spaces, so equality
            // means there are none.
            EXPECT_EQ(text, text.simplified()) << "no tabs, line breaks or doubled spaces";
        }
    }
}

// "Обновить" as the first-run message asks must not change how Обычный looks.
TEST_F(BundledDictionariesTest, EveryModeLooksLikeTheFirstStartMode)
{
    // Every setting column of every installed mode must match the snapshot of Обычный taken before
    // installing.
    for (const BundledMode &bundled : bundledModes()) {
        QStringList look;
        for (int s = 0; s < kSettingCount; ++s)
            look << GetModeSetting(*db, QString::fromUtf8(bundled.name), SettingColumn(Setting(s)));
        EXPECT_EQ(look, firstStartLook) << bundled.name;
    }
}

TEST_F(BundledDictionariesTest, CountsOfTheCoursesWordsAndTexts)
{
    EXPECT_EQ(texts("Обучение").size(), 5);
    EXPECT_EQ(texts("ХРУСТяшки").size(), 24);
    const QStringList words = texts("Частотный_словарь");
    EXPECT_EQ(words.size(), 1000);
    // Putting the words into a set checks that all 1000 are distinct.
    EXPECT_EQ(QSet<QString>(words.begin(), words.end()).size(), 1000);
    for (const char *mode : {"Цифры", "Буквы", "Letters", "Частотный_словарь"})
        EXPECT_EQ(GetModeSetting(*db, mode, "dlina"), "300") << mode;
    EXPECT_GE(texts("Обычный").size(), 500);
    EXPECT_GE(texts("Обычный_in_English").size(), 500);
    EXPECT_GE(texts("Мини_марафон").size(), 10);
    EXPECT_GE(texts("Марафон").size(), 5);
    // Marathon texts must close on a sentence end so that their last window ends cleanly.
    for (const QString &text : texts("Мини_марафон") + texts("Марафон"))
        EXPECT_TRUE(text.endsWith('.') || text.endsWith('!') || text.endsWith('?')) << text.right(40).toStdString();
    // After the install, Обычный's repository row offers Переустановить.
    EXPECT_EQ(RepositoryRowState(*db, EncodeModeName(kRegularMode) + ".ttb").button, "Переустановить");
}

TEST_F(BundledDictionariesTest, EveryModeMakesARaceText)
{
    FakePlatform fake;
    const Guard guard(fake.prompts, fake.termination);
    RaceTextGenerator generator(*db, fake.random, guard);
    // Each mode, with length 5 and previous id "1", must yield a non-empty text.
    for (const BundledMode &bundled : bundledModes()) {
        const QString mode = QString::fromUtf8(bundled.name);
        const RaceTextResult result = generator.MakeRaceText(mode, LoadModeKind(*db, mode), 5, "1");
        EXPECT_FALSE(result.RaceText.isEmpty()) << bundled.name;
    }
}

TEST_F(BundledDictionariesTest, ReinstallingKeepsResults)
{
    // One row goes into a results table whose encoded name is written out as it stands.
    db->Execute("INSERT INTO _AAAPaaabaabeaaazaaaoaabeaaak (time, speed) VALUES ('60', '300')");
    const QString regular = EncodeModeName(kRegularMode) + ".ttb";
    // Reinstalling Обычный's file from the bundled folder must leave that row in place.
    InstallDictionary(*db, QDir(QStringLiteral(TESMI_DICTIONARIES)).filePath(regular), regular);
    EXPECT_EQ(db->Query("SELECT count(*) FROM _AAAPaaabaabeaaazaaaoaabeaaak").value(), "1");
}

} // namespace
