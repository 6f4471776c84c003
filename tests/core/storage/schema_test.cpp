/*
 * Tests EnsureSchema. It builds the service tables, two built-in modes and the settings row in an
 * empty database, and returns true only on the call that created them. It also repairs a damaged
 * _settings table while keeping values already set. SchemaTest adds helpers that list tables and
 * count rows, and SettingsRepairTest applies each damage case after writing known settings.
 * Defaults are read back through GetSetting and GetModeSetting.
 */
#include "storage/Schema.h"

#include "storage/ModeName.h"
#include "storage/Settings.h"

#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tesmi;
using tesmi::fakes::TempDatabaseTest;

namespace {

class SchemaTest : public TempDatabaseTest {
protected:
    // Names of all tables in sqlite_master, sorted so comparisons do not depend on creation order.
    QStringList tables()
    {
        return db->QueryColumn("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    }
    // Backtick quoting lets encoded and underscore names be counted; the count comes back as text
    // and is converted to int.
    int rows(const QString &table) { return db->Query("SELECT count(*) FROM `" + table + "`").value().toInt(); }
};

TEST_F(SchemaTest, NewFileGetsServiceTablesAndTwoBuiltInModes)
{
    EXPECT_TRUE(EnsureSchema(*db));
    // Uppercase mode tables sort before the underscored ones because 'A' through 'Z' come before
    // '_' in byte order.
    EXPECT_EQ(tables(), (QStringList{"AAABaaafaaaiaaapaabbaaajaaabaaapaaazaaaoaabeaaak", "AAAPaaabaabeaaazaaaoaabeaaak",
                                     "_AAABaaafaaaiaaapaabbaaajaaabaaapaaazaaaoaabeaaak",
                                     "_AAAPaaabaabeaaazaaaoaabeaaak", "_chat", "_error", "_settings"}));
    EXPECT_EQ(rows("_error"), 0);
    // _chat starts with one row, and each built-in mode has its rows but an empty results table.
    EXPECT_EQ(rows("_chat"), 1);
    EXPECT_EQ(rows(EncodeModeName("Обычный")), 2);
    EXPECT_EQ(rows(ResultsTableName("Обычный")), 0);
    EXPECT_EQ(rows(EncodeModeName("Безошибочный")), 1);
    EXPECT_EQ(rows(ResultsTableName("Безошибочный")), 0);
    EXPECT_EQ(rows("_settings"), 1);
}

TEST_F(SchemaTest, SecondCallCreatesNothingAndIsNoFirstRun)
{
    ASSERT_TRUE(EnsureSchema(*db));
    // The CREATE text of every object is saved so the second call can be shown to change nothing.
    const QStringList before = db->QueryColumn("SELECT sql FROM sqlite_master ORDER BY name");
    // False on the second call marks it as not a first run.
    EXPECT_FALSE(EnsureSchema(*db));
    EXPECT_EQ(db->QueryColumn("SELECT sql FROM sqlite_master ORDER BY name"), before);
    EXPECT_EQ(rows(EncodeModeName("Обычный")), 2);
    EXPECT_EQ(rows("_chat"), 1);
}

TEST_F(SchemaTest, BuiltInModeRowsHoldTheirSettings)
{
    EnsureSchema(*db);
    const QueryResult regular = db->Query("SELECT * FROM " + EncodeModeName("Обычный") + " ORDER BY id");
    // Mode tables use the column list that BaseLayoutColumns returns.
    EXPECT_EQ(regular.columns, BaseLayoutColumns());
    EXPECT_EQ(regular.rows.at(0),
              (QStringList{"1", "Это базовый текст, означающий, что нужно обновить текстовую базу!", "text", "text",
                           "7", "10", "10", "нет", "0", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(regular.rows.at(1).mid(0, 3),
              (QStringList{"2", "Это базовый текст, означающий, что нужно обновить текстовую базу!", ""}));
    // GetModeSetting reads a column of the mode's table by the mode's display name.
    EXPECT_EQ(GetModeSetting(*db, "Безошибочный", "text"), "фыва");
    EXPECT_EQ(GetModeSetting(*db, "Безошибочный", "textsize"), "10");
    EXPECT_EQ(db->Query("SELECT time, speed, errorr, date, error FROM _chat").rows.front(),
              (QStringList{"0", "0", "300", "600", "4"}));
}

TEST_F(SchemaTest, SettingsRowHoldsDefaults)
{
    EnsureSchema(*db);
    const QueryResult settings = db->Query("SELECT * FROM _settings");
    // One value per column of the default row, 35 in all; the column checks below cover the first
    // 11 and the last 4.
    const QStringList expected{"1", "Новичок", "4", "ЗАЗ_965", "0", "Обычный", "0", "0", "0", "0",  "0", "0",
                               "0", "0",       "0", "0",       "0", "0",       "0", "0", "7", "14", "1", "нет",
                               "1", "1",       "1", "0",       "0", "4",       "0", "0", "0", "",   ""};
    EXPECT_EQ(settings.rows.front(), expected);
    EXPECT_EQ(settings.columns.mid(0, 11), (QStringList{"id", "rangob", "colorcar", "carID", "level", "last", "top",
                                                        "left", "width", "height", "chk2"}));
    EXPECT_EQ(settings.columns.mid(31), (QStringList{"inet", "min", "login", "donated"}));
}

TEST_F(SchemaTest, OlderSettingsTableGainsMissingColumnsAndKeepsValues)
{
    // An older four-column layout with one row. EnsureSchema must add the missing columns with
    // their defaults and leave the three existing values alone.
    db->Execute("CREATE TABLE _settings (id INTEGER PRIMARY KEY, rangob TEXT, level TEXT, last TEXT)");
    db->Execute("INSERT INTO _settings (rangob, level, last) VALUES ('Профи', '5000', 'Марафон')");
    EnsureSchema(*db);
    EXPECT_EQ(GetSetting(*db, "inet"), "0");
    EXPECT_EQ(GetSetting(*db, "min"), "0");
    EXPECT_EQ(GetSetting(*db, "login"), "");
    EXPECT_EQ(GetSetting(*db, "donated"), "");
    EXPECT_EQ(GetSetting(*db, "rangob"), "Профи");
    EXPECT_EQ(GetSetting(*db, "level"), "5000");
    EXPECT_EQ(GetSetting(*db, "last"), "Марафон");
}

TEST_F(SchemaTest, ExistingAddedColumnsKeepTheirValues)
{
    EnsureSchema(*db);
    // Values in columns that EnsureSchema adds must survive a second call.
    SetSetting(*db, "min", "1");
    SetSetting(*db, "login", "racer_1");
    EnsureSchema(*db);
    EXPECT_EQ(GetSetting(*db, "min"), "1");
    EXPECT_EQ(GetSetting(*db, "login"), "racer_1");
}

struct SettingsDamage {
    const char *name;
    const char *statement;
    const char *repairedColumn; // reads its default afterwards
    const char *repairedValue;
};

std::ostream &operator<<(std::ostream &out, const SettingsDamage &d)
{
    return out << d.name;
}

// Combines the SchemaTest helpers with a SettingsDamage parameter.
class SettingsRepairTest : public SchemaTest, public ::testing::WithParamInterface<SettingsDamage> {};

// A hand-edited file lacking a column or the row starts again: what is missing
// gets its default and everything else keeps its value.
TEST_P(SettingsRepairTest, MissingPieceGetsItsDefault)
{
    EnsureSchema(*db);
    // Column list before the damage, used to check that every column comes back.
    const QStringList columns = db->Query("SELECT * FROM _settings").columns;
    // Non-default values in three columns, so a repair that reset the whole row would show.
    SetSetting(*db, "rangob", "Профи");
    SetSetting(*db, "level", "5000");
    SetSetting(*db, "top", "40");
    db->Execute(QString::fromUtf8(GetParam().statement));
    // A repair is not a first run, so EnsureSchema returns false.
    EXPECT_FALSE(EnsureSchema(*db));
    EXPECT_EQ(GetSetting(*db, GetParam().repairedColumn), QString::fromUtf8(GetParam().repairedValue));
    EXPECT_EQ(db->Query("SELECT count(*) FROM _settings WHERE id = 1").value(), "1");
    EXPECT_EQ(db->Query("SELECT * FROM _settings").columns.size(), columns.size()) << "every column is back";
    // Kept values are checked only for the ALTER cases. Deleting the row or moving it to another
    // id leaves no row 1, so those cases get a fresh default row.
    if (QString::fromUtf8(GetParam().statement).startsWith("ALTER")) {
        for (const char *kept : {"rangob", "level", "top"}) {
            if (QString::fromUtf8(kept) != GetParam().repairedColumn) {
                // level and top default to "0" and rangob to another word, so any value other than
                // "0" shows the setting was kept.
                EXPECT_NE(GetSetting(*db, kept), "0") << kept << " kept its value";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SettingsRepairTest,
    ::testing::Values(SettingsDamage{"no_top", "ALTER TABLE _settings DROP COLUMN top", "top", "0"},
                      SettingsDamage{"no_level", "ALTER TABLE _settings DROP COLUMN level", "level", "0"},
                      SettingsDamage{"no_chk5", "ALTER TABLE _settings DROP COLUMN chk5", "chk5", "0"},
                      SettingsDamage{"no_left", "ALTER TABLE _settings DROP COLUMN \"left\"", "left", "0"},
                      SettingsDamage{"no_row", "DELETE FROM _settings", "rangob", "Новичок"},
                      SettingsDamage{"row_under_other_id", "UPDATE _settings SET id = 7", "last", "Обычный"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SchemaTest, SettingsThatCannotBeRepairedFail)
{
    // A _settings table with no id column cannot hold row 1, so the repair has to fail.
    db->Execute("CREATE TABLE _settings (rangob TEXT)");
    EXPECT_THROW(EnsureSchema(*db), DatabaseError) << "a table without ids has no row 1 to give";
    // After the failure no transaction is open and no other table exists, so nothing from the
    // failed run remains.
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(tables(), QStringList{"_settings"}) << "nothing was made of a file that failed";
}

} // namespace
