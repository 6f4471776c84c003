/*
 * Tests the dictionary repository: which file names may be installed, how merged server and
 * bundled listings are shown, and InstallDictionary, which runs a file's own statements and loads
 * its texts into the mode's table. A dictionary file is two comment lines, three SQL statement
 * lines, then one text per line, joined by CR LF. InstallTest gives each test a fresh database
 * with the schema, writes such files and reads tables back. Its dump snapshots every table's
 * definition and rows, so a refused file can be shown to change nothing, with no transaction left
 * open.
 */
#include "online/Repository.h"

#include "modes/DictionaryTexts.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include "ModeFixture.h"
#include "TempDatabase.h"

#include <QFile>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// The table name the regular mode is stored under. Files for that mode are named this plus .ttb.
const QString kRegularTable = EncodeModeName(kRegularMode);

// One file name and whether IsValidRepositoryName should accept it.
struct NameCase {
    const char *name;
    bool valid;
};

class RepositoryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(RepositoryNameTest, OnlyEncodedModeNamesWithTheExtensionAreValid)
{
    EXPECT_EQ(IsValidRepositoryName(QString::fromUtf8(GetParam().name)), GetParam().valid) << GetParam().name;
}

// Accepted names are an encoded mode name with a lowercase .ttb, optionally marked with a leading
// !. Refused names are reserved service names, a leading underscore or sqlite_, another extension
// or letter case, an empty stem, path parts and spaces. Test names are built from validity and
// index, because the raw names hold characters such as !, . and / that gtest does not allow in
// test names.
INSTANTIATE_TEST_SUITE_P(
    Names, RepositoryNameTest,
    ::testing::Values(NameCase{"AAAAaaab.ttb", true}, NameCase{"!AAAAaaab.ttb", true}, NameCase{"Letters.ttb", true},
                      NameCase{"settings.ttb", false}, NameCase{"Chat.ttb", false}, NameCase{"!donate.ttb", false},
                      NameCase{"AZ.ttb", false}, NameCase{"error.ttb", false}, NameCase{"sqlite_x.ttb", false},
                      NameCase{"AAAAaaab.TTB", false}, NameCase{"AAAAaaab.txt", false}, NameCase{"AAAAaaab", false},
                      NameCase{".ttb", false}, NameCase{"!.ttb", false}, NameCase{"../AAAAaaab.ttb", false},
                      NameCase{"dir/AAAAaaab.ttb", false}, NameCase{"dir\\AAAAaaab.ttb", false},
                      NameCase{"..ttb", false}, NameCase{"_settings.ttb", false}, NameCase{"a b.ttb", false}),
    [](const auto &info) { return (info.param.valid ? "valid_" : "refused_") + std::to_string(info.index); });

TEST(RepositoryListingTest, BothBoxesDecodeTheSameName)
{
    // The leading ! marks a book but is dropped from the table name, so both files decode to Аб.
    EXPECT_EQ(DecodeModeName(RepositoryTableName("AAAAaaab.ttb")), "Аб");
    EXPECT_EQ(DecodeModeName(RepositoryTableName("!AAAAaaab.ttb")), "Аб");
    EXPECT_FALSE(IsBook("AAAAaaab.ttb"));
    EXPECT_TRUE(IsBook("!AAAAaaab.ttb"));
}

TEST(RepositoryListingTest, SizeSwitchesToMegabytesAboveATenth)
{
    // A tenth of a megabyte is 104857.6 bytes. So 104857 stays in kb as 104857 / 1024 = 102,40,
    // while 104858 switches to Mb and shows 0,10.
    EXPECT_EQ(RepositorySizeText("Аб", 104857), "Аб (102,40 kb)");
    EXPECT_EQ(RepositorySizeText("Аб", 104858), "Аб (0,10 Mb)");
    EXPECT_EQ(RepositorySizeText("Аб", 3 * 1048576), "Аб (3,00 Mb)");
}

// A dictionary file as the installer reads it: lines joined by CR LF.
QStringList fileLines(const QString &table, const QStringList &texts, const QStringList &statements = {})
{
    QStringList lines{"comment", "comment"};
    if (statements.isEmpty()) {
        // The default statements recreate the table and insert its settings row with type and
        // subtype text.
        lines << QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)
              << QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, text TEXT, type TEXT, subtype TEXT, "
                                "dlina TEXT)")
                     .arg(table)
              << QStringLiteral("INSERT INTO %1 (type, subtype, dlina) VALUES ('text', 'text', '0')").arg(table);
    } else {
        lines << statements;
    }
    return lines << texts;
}

class InstallTest : public TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }

    QString write(const QString &name, const QStringList &lines)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Lines are joined by CR LF with one more after the last line, then written as UTF-8.
        file.write((lines.join("\r\n") + "\r\n").toUtf8());
        return path;
    }

    QString install(const QString &name, const QStringList &lines)
    {
        // The file is installed under its own name, which the installer judges as a repository
        // name.
        return InstallDictionary(*db, write(name, lines), name);
    }

    QStringList texts(const QString &table)
    {
        // Ordered by id, so texts compare in the order they were inserted.
        return db->QueryColumn(QStringLiteral("SELECT text FROM %1 ORDER BY id").arg(QuoteIdentifier(table)));
    }

    // Every table's definition and rows.
    QStringList dump()
    {
        QStringList out;
        // Every sqlite_master entry, sorted by name, is followed by that table's rows. So an
        // added, dropped or altered table, or any changed row, changes the result.
        for (const QStringList &row : db->Query("SELECT name, sql FROM sqlite_master ORDER BY name").rows) {
            out << row.join(" | ");
            for (const QStringList &values :
                 db->Query(QStringLiteral("SELECT * FROM %1").arg(QuoteIdentifier(row[0]))).rows)
                out << values.join(" | ");
        }
        return out;
    }
};

TEST_F(InstallTest, SixLineFileSetsTheFirstRowAndAddsNone)
{
    // Six lines: two comments, three statements and one text. The expected table shows that one
    // text fills the inserted settings row rather than adding a second row.
    const QString message = install("AAAAaaab.ttb", fileLines("AAAAaaab", {"Первый"}));
    // The message names the decoded mode, Аб, not the file.
    EXPECT_EQ(message, "Словарь \"Аб\" успешно переустановлен");
    EXPECT_EQ(texts("AAAAaaab"), QStringList{"Первый"});
    EXPECT_TRUE(db->TableExists("_AAAAaaab")) << "the results table is made when the file does not";
    // The type comes from the settings row the file itself inserted.
    EXPECT_EQ(GetModeSetting(*db, "Аб", "type"), "text");
}

TEST_F(InstallTest, TextsFollowInFileOrderWithQuotesReducedAndEmptyLinesKept)
{
    // The doubled quotes in the second text become single ones, and the empty third line is kept
    // as an empty text.
    install("AAAAaaab.ttb", fileLines("AAAAaaab", {"один", "он сказал: \"\"да\"\"", "", "три"}));
    EXPECT_EQ(texts("AAAAaaab"), (QStringList{"один", "он сказал: \"да\"", "", "три"}));
}

TEST_F(InstallTest, BookFileInstallsTheModeWithoutTheMark)
{
    // The book mark ! in the file name does not reach the table name.
    install("!AAAAaaab.ttb", fileLines("AAAAaaab", {"глава"}));
    EXPECT_EQ(texts("AAAAaaab"), QStringList{"глава"});
}

TEST_F(InstallTest, ReinstallingRegularKeepsItsResults)
{
    addResults(*db, kRegularMode, 7);
    // Seven results exist before the regular mode's file is reinstalled. The file drops and
    // recreates only the mode table, so the results table still counts 7.
    install(kRegularTable + ".ttb", fileLines(kRegularTable, {"новый первый", "второй", "третий"}));
    EXPECT_EQ(texts(kRegularTable), (QStringList{"новый первый", "второй", "третий"}));
    EXPECT_EQ(db->Query(QStringLiteral("SELECT count(*) FROM %1").arg(QuoteIdentifier(ResultsTableName(kRegularMode))))
                  .value(),
              "7");
}

TEST_F(InstallTest, RowStatesFollowWhatTheDatabaseHolds)
{
    // Checks, for one file name, the status text, the button label and whether the row's button is
    // enabled.
    const auto expectState = [&](const QString &name, const QString &status, const QString &button, bool enabled) {
        const RowState state = RepositoryRowState(*db, name);
        EXPECT_EQ(state.status, status) << name.toStdString();
        EXPECT_EQ(state.button, button) << name.toStdString();
        EXPECT_EQ(state.enabled, enabled) << name.toStdString();
    };
    // Nothing named Аб is installed yet, so both the plain file and the book file can be
    // installed.
    expectState("AAAAaaab.ttb", "Доступен", "Установить", true);
    expectState("!AAAAaaab.ttb", "Доступен", "Установить", true);
    // The shipped schema holds placeholder rows for the regular mode, so its file offers an
    // update.
    expectState(kRegularTable + ".ttb", "Нужно обновить", "Обновить", true); // the shipped placeholder rows
    addMode(*db, ModeSpec("Аб"));
    // Once a mode Аб exists, either file shows it as installed with its button disabled.
    expectState("AAAAaaab.ttb", "Установлен", "Установить", false);
    expectState("!AAAAaaab.ttb", "Установлен", "Установить", false);
    install(kRegularTable + ".ttb", fileLines(kRegularTable, {"1", "2", "3"}));
    // After installing from its file, the regular mode may be reinstalled.
    expectState(kRegularTable + ".ttb", "Установлен", "Переустановить", true);
}

TEST_F(InstallTest, BrokenFilesChangeNothing)
{
    // The snapshot is taken once, before all the refused installs below.
    const QStringList before = dump();
    // A single unpaired quote inside a text.
    EXPECT_THROW(install("AAAAaaab.ttb", fileLines("AAAAaaab", {"один", "лишняя \" кавычка"})), DictionaryError);
    // Only the comments and statements, with no text line.
    EXPECT_THROW(install("AAAAaaab.ttb", fileLines("AAAAaaab", {}).mid(0, 5)), DictionaryError);
    // Two lines, too few to hold the statements.
    EXPECT_THROW(install("AAAAaaab.ttb", {"1", "2"}), DictionaryError);
    // Three empty statement lines.
    EXPECT_THROW(install("AAAAaaab.ttb", fileLines("AAAAaaab", {"x"}, {"", "", ""})), DictionaryError);
    // The table is created but no settings row is inserted.
    EXPECT_THROW(install("AAAAaaab.ttb", fileLines("AAAAaaab", {"x"},
                                                   {"CREATE TABLE AAAAaaab (id INTEGER PRIMARY KEY, "
                                                    "text TEXT)",
                                                    "", ""})),
                 DictionaryError)
        << "no settings row";
    // A statement SQLite cannot parse surfaces as DatabaseError rather than DictionaryError.
    EXPECT_THROW(install("AAAAaaab.ttb", fileLines("AAAAaaab", {"x"}, {"CREATE TABLE AAAAaaab (id, text", "", ""})),
                 DatabaseError);
    // A file name with a path part.
    EXPECT_THROW(install("../AAAAaaab.ttb", fileLines("AAAAaaab", {"x"})), DictionaryError);
    // None of the seven attempts left a changed table or an open transaction.
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(db->inTransaction());
}

// One race takes a text of at most kLongestRaceText; only a book marathon's
// one text, read window by window, may be longer.
TEST_F(InstallTest, TextsLongerThanARaceAreRefusedOutsideBookMarathons)
{
    // One character over the limit for a race.
    const QString tooLong(kLongestRaceText + 1, u'ж');
    const QStringList before = dump();
    // The long text is refused both alone and after an accepted first text, and in both cases the
    // first text is not kept.
    for (const QStringList &texts : {QStringList{tooLong}, QStringList{"первый", tooLong}}) {
        try {
            install("AAAAaaab.ttb", fileLines("AAAAaaab", texts));
            ADD_FAILURE() << "installed a text of " << tooLong.size() << " characters";
        } catch (const DictionaryError &refusal) {
            EXPECT_EQ(QString::fromUtf8(refusal.what()), kTextTooLongMessage);
        }
        EXPECT_EQ(dump(), before);
    }
    // Exactly kLongestRaceText characters is still allowed.
    install("AAAAaaab.ttb", fileLines("AAAAaaab", {"первый", tooLong.chopped(1)}));
    EXPECT_EQ(texts("AAAAaaab").last().size(), kLongestRaceText);

    // mid(2, 3) takes the three default statements out of a file with no texts.
    QStringList marathon = fileLines("AAAAaaab", {}).mid(2, 3);
    // The settings row now marks the mode as a book marathon, which lets its one text exceed the
    // limit.
    marathon[2] = "INSERT INTO AAAAaaab (type, subtype, dlina) VALUES ('marathon', 'book', '0')";
    install("AAAAaaab.ttb", fileLines("AAAAaaab", {tooLong}, marathon));
    EXPECT_EQ(texts("AAAAaaab"), QStringList{tooLong});
}

// A statement to place on a dictionary's statement lines. The test swaps it into each of the three
// lines in turn.
struct HostileCase {
    const char *name;
    const char *statement; // %1 is the file's own mode table
};

class HostileFileTest : public InstallTest, public ::testing::WithParamInterface<HostileCase> {};

// A hostile statement in any of the three statement lines fails, and every table
// stays as it was, even after the lines before it ran. After the file's own
// statements it is refused by name, not by chance.
TEST_P(HostileFileTest, IsRefusedAndChangesNothing)
{
    // A mode Аб with an old text and three results exists, so any change to its table or results
    // shows in dump.
    addMode(*db, ModeSpec("Аб", "text", "text", {"старый"}));
    addResults(*db, "Аб", 3);
    const QStringList before = dump();
    // The %1 in the statement becomes the file's own table name.
    const QString hostile = QString::fromUtf8(GetParam().statement).replace("%1", "AAAAaaab");
    const QStringList ownStatements = fileLines("AAAAaaab", {}).mid(2, 3);
    for (int line = 0; line < 3; ++line) {
        QStringList statements = ownStatements;
        statements[line] = hostile;
        EXPECT_ANY_THROW(install("AAAAaaab.ttb", fileLines("AAAAaaab", {"новый"}, statements)))
            << "statement on line " << line + 3;
        EXPECT_EQ(dump(), before) << "statement on line " << line + 3;
        EXPECT_FALSE(db->inTransaction());
    }
    QStringList statements = ownStatements;
    statements[2] = hostile;
    try {
        install("AAAAaaab.ttb", fileLines("AAAAaaab", {"новый"}, statements));
    } catch (const DictionaryError &refusal) {
        EXPECT_TRUE(QString::fromUtf8(refusal.what()).contains("строка 5")) << refusal.what();
    }
    EXPECT_EQ(dump(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, HostileFileTest,
    ::testing::Values(
        HostileCase{"drop_settings", "DROP TABLE _settings"}, HostileCase{"drop_own_results", "DROP TABLE _%1"},
        HostileCase{"drop_other_mode", "DROP TABLE AAAPaaabaabeaaazaaaoaabeaaak"},
        HostileCase{"create_other_table", "CREATE TABLE zzz (id INTEGER PRIMARY KEY, text TEXT)"},
        HostileCase{"insert_settings", "INSERT INTO _settings (rangob) VALUES ('Экстракибер')"},
        HostileCase{"update_settings", "UPDATE _settings SET level = '99999999'"},
        HostileCase{"delete_errors", "DELETE FROM _chat"},
        HostileCase{"read_settings", "INSERT INTO %1 (text) SELECT level FROM _settings"},
        HostileCase{"pragma", "PRAGMA writable_schema = 1"},
        HostileCase{"attach", "ATTACH DATABASE 'other.db' AS other"},
        HostileCase{"trigger", "CREATE TRIGGER t AFTER INSERT ON %1 BEGIN DELETE FROM _chat; END"},
        HostileCase{"view", "CREATE VIEW v AS SELECT 1"}, HostileCase{"index", "CREATE INDEX i ON %1 (text)"},
        HostileCase{"temp_table", "CREATE TEMP TABLE %1 (id INTEGER PRIMARY KEY, text TEXT)"},
        HostileCase{"commit", "COMMIT"}, HostileCase{"two_statements", "DROP TABLE IF EXISTS %1; DROP TABLE _settings"},
        HostileCase{"alter", "ALTER TABLE _settings ADD COLUMN x TEXT"}),
    [](const ::testing::TestParamInfo<HostileCase> &info) { return std::string(info.param.name); });

// One file written as raw bytes, with the text its refusal must contain.
struct HostileFile {
    const char *name;
    const char *fileName;
    // A function rather than bytes, so large contents are built only when their case runs.
    std::function<QByteArray()> content;
    const char *toldPart; // what the refusal must say
};

// Lets gtest print a case by its name instead of dumping the struct.
std::ostream &operator<<(std::ostream &out, const HostileFile &f)
{
    return out << f.name;
}

// The same bytes that InstallTest::write would put in a file.
QByteArray fileBytes(const QString &table, const QStringList &texts, const QStringList &statements = {})
{
    return (fileLines(table, texts, statements).join("\r\n") + "\r\n").toUtf8();
}

class HostileDictionaryFileTest : public InstallTest, public ::testing::WithParamInterface<HostileFile> {};

// Names, sizes and encodings that no dictionary may have: each is refused with a
// reason the user can read, quotes at most 200 characters of the file, and
// leaves every table as it was.
TEST_P(HostileDictionaryFileTest, IsRefusedWithItsReasonAndChangesNothing)
{
    const HostileFile &f = GetParam();
    addMode(*db, ModeSpec("Аб", "text", "text", {"старый"}));
    addResults(*db, "Аб", 3);
    const QStringList before = dump();
    // The file name itself is under test, so it is used exactly as given, letter case included.
    const QString path = dir.filePath(QString::fromUtf8(f.fileName));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written raw, so bytes that are not UTF-8 reach the installer unchanged.
        file.write(f.content());
    }
    try {
        InstallDictionary(*db, path, QString::fromUtf8(f.fileName));
        ADD_FAILURE() << "installed";
    } catch (const DictionaryError &refusal) {
        const QString told = QString::fromUtf8(refusal.what());
        EXPECT_TRUE(told.contains(QString::fromUtf8(f.toldPart))) << refusal.what();
        // 600 characters leave room for the reason around a quote of at most 200 characters.
        EXPECT_LT(told.size(), 600) << "quotes at most 200 characters of anything";
    }
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(db->inTransaction());
}

// Reserved service names are refused in any letter case and with the book mark. aaaaAAAB differs
// from the installed AAAAaaab only by case.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileDictionaryFileTest,
    ::testing::Values(
        HostileFile{"reserved_settings", "settings.ttb", [] { return fileBytes("settings", {"x"}); },
                    "занято служебными данными"},
        HostileFile{"reserved_chat", "chat.ttb", [] { return fileBytes("chat", {"x"}); }, "занято служебными данными"},
        HostileFile{"reserved_error", "Error.ttb", [] { return fileBytes("Error", {"x"}); },
                    "занято служебными данными"},
        HostileFile{"reserved_az", "!AZ.ttb", [] { return fileBytes("AZ", {"x"}); }, "занято служебными данными"},
        HostileFile{"reserved_donate", "donate.ttb", [] { return fileBytes("donate", {"x"}); },
                    "занято служебными данными"},
        HostileFile{"other_case_of_installed", "aaaaAAAB.ttb", [] { return fileBytes("aaaaAAAB", {"x"}); },
                    "без учета регистра букв"},
        HostileFile{"windows_1251", "AAAAaaac.ttb",
                    [] {
                        // A valid UTF-8 file, then one extra line that is not UTF-8.
                        QByteArray bytes = fileBytes("AAAAaaac", {"x"});
                        return bytes + QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n"); // "Привет" in Windows-1251
                    },
                    "не в кодировке UTF-8"},
        HostileFile{"over_64_mb", "AAAAaaac.ttb", [] { return fileBytes("AAAAaaac", {QString(65 << 20, 'x')}); },
                    "не больше 64 Mb"},
        HostileFile{"own_results_of_other_shape", "AAAAaaac.ttb",
                    [] {
                        // The default statements again, with the third one swapped for a results
                        // table of another shape.
                        QStringList statements = fileLines("AAAAaaac", {}).mid(2, 3);
                        // _AAAAaaac is this mode's results table name, here with the single column
                        // x.
                        statements[2] = "CREATE TABLE _AAAAaaac (x)";
                        QByteArray bytes = fileBytes("AAAAaaac", {"x"}, {statements[0], statements[1], statements[2]});
                        return bytes;
                    },
                    "таблицу результатов"},
        HostileFile{"mode_table_without_kind", "AAAAaaac.ttb",
                    [] {
                        // A mode table without type and subtype columns, filled by the file
                        // itself.
                        return fileBytes("AAAAaaac", {"x"},
                                         {"CREATE TABLE AAAAaaac (id INTEGER PRIMARY KEY, text TEXT)", "",
                                          "INSERT INTO AAAAaaac (text) VALUES ('x')"});
                    },
                    "нет столбцов text, type и subtype"},
        HostileFile{"megabyte_statement", "AAAAaaac.ttb",
                    [] {
                        const QString huge = "INSERT INTO _settings (rangob) VALUES ('" + QString(1 << 20, 'x') + "')";
                        QStringList statements = fileLines("AAAAaaac", {}).mid(2, 3);
                        statements[0] = huge;
                        return fileBytes("AAAAaaac", {"x"}, statements);
                    },
                    "строка 3"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(InstallTest, FileWithOtherCaseOfInstalledNameShowsTheClash)
{
    addMode(*db, ModeSpec("Аб"));
    // The installed Аб is stored as AAAAaaab, so this file differs from it only by letter case.
    const RowState state = RepositoryRowState(*db, "aaaaAAAB.ttb");
    EXPECT_EQ(state.status, "Имя занято");
    EXPECT_FALSE(state.enabled);
    // The hint names the installed mode in quotes.
    EXPECT_TRUE(state.hint.contains("\"Аб\"")) << state.hint.toStdString();
}

TEST(RepositoryListingTest, ServerCopyWinsAndOnlyDictionaryFilesAreListed)
{
    // Bundled entries carry a path, while server entries have none.
    const QList<RepositoryFile> bundled{{"AAAAaaab.ttb", 10, "/b/AAAAaaab.ttb"}, {"Letters.ttb", 20, "/b/Letters.ttb"}};
    const QList<RepositoryFile> server{{"Letters.ttb", 99, {}},
                                       {"notes.txt", 5, {}},
                                       {"UPPER.TTB", 5, {}},
                                       {"../evil.ttb", 5, {}},
                                       {"!AAAAaaab.ttb", 7, {}}};
    // Letters.ttb is on both sides, and the server copy wins. notes.txt and UPPER.TTB are dropped
    // as not dictionary files, while ../evil.ttb stays listed.
    const QList<RepositoryFile> merged = MergeListings(bundled, server);
    ASSERT_EQ(merged.size(), 4);
    // The expected order is the server entries in server order, then the bundled entry the server
    // lacks.
    EXPECT_EQ(merged[0].name, "Letters.ttb");
    EXPECT_EQ(merged[0].size, 99);
    EXPECT_TRUE(merged[0].onServer());
    EXPECT_EQ(merged[1].name, "../evil.ttb") << "listed, so that whoever put it there learns why it is refused";
    EXPECT_EQ(merged[2].name, "!AAAAaaab.ttb");
    EXPECT_EQ(merged[3].name, "AAAAaaab.ttb");
    EXPECT_EQ(merged[3].path, "/b/AAAAaaab.ttb");
}

TEST_F(InstallTest, FilesThatMayNotBeInstalledShowWhy)
{
    // A reserved name, a path, a leading underscore, and a name that is not an encoded mode name.
    for (const char *name : {"settings.ttb", "../evil.ttb", "_x.ttb", "Обычный.ttb"}) {
        const RowState state = RepositoryRowState(*db, QString::fromUtf8(name));
        EXPECT_EQ(state.status, "Отклонен") << name;
        EXPECT_FALSE(state.enabled) << name;
        // The hint is exactly the refusal text, or empty when there is none.
        EXPECT_EQ(state.hint, RepositoryNameRefusal(QString::fromUtf8(name)).value_or("")) << name;
        EXPECT_EQ(RepositoryDisplayName(QString::fromUtf8(name)), QString::fromUtf8(name)) << "named by its file";
    }
    // A valid name shows its decoded mode instead of the file name.
    EXPECT_EQ(RepositoryDisplayName("!AAAAaaab.ttb"), "Аб");
}

} // namespace
