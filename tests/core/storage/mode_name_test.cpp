/*
 * Tests the mapping between mode display names and table names. It covers EncodeModeName and
 * DecodeModeName round trips over a parameter table, the order in which decoding rules apply, the
 * results-table prefix, ModeNameRefusal's reasons for rejecting a name, and IsModeTable. Parameter
 * structs hold UTF-8 C strings, converted with fromUtf8, and their printers show the input name in
 * gtest output.
 */
#include "storage/ModeName.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tesmi;

namespace {

// One round trip: a display name and its expected table name. Latin letters and digits pass
// through unchanged, as the Letters and chat cases show.
struct NameCase {
    const char *display;
    const char *table;
};

std::ostream &operator<<(std::ostream &out, const NameCase &c)
{
    return out << c.display;
}

class ModeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ModeNameTest, EncodesAndDecodesBack)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(EncodeModeName(QString::fromUtf8(c.display)), QString::fromUtf8(c.table));
    // Decoding the table name must give back the display name exactly.
    EXPECT_EQ(DecodeModeName(QString::fromUtf8(c.table)), QString::fromUtf8(c.display));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ModeNameTest,
    ::testing::Values(NameCase{"Обычный", "AAAPaaabaabeaaazaaaoaabeaaak"},
                      NameCase{"Безошибочный", "AAABaaafaaaiaaapaabbaaajaaabaaapaaazaaaoaabeaaak"},
                      NameCase{"Обычный_in_English", "AAAPaaabaabeaaazaaaoaabeaaak_in_English"},
                      NameCase{"Letters", "Letters"}, NameCase{"chat", "chat"},
                      NameCase{"Легкие обычки", "AAAMaaafaaadaaalaaajaaafaabjaaapaaabaabeaaazaaalaaaj"},
                      NameCase{"в-В", "aaacAABJaaaC"}, NameCase{"Ёж ёж 2", "AAAGaaahaabjaaagaaahaabj2"},
                      NameCase{"ЪЬЭЮЯ", "AABDAABFAABGAABHAABI"}));

TEST(ModeNameRuleOrderTest, DecodingReplacesEarlierRulesFirst)
{
    // "aaaa" (а) is replaced before "aaab" (б), so the match starts at the fifth letter.
    EXPECT_EQ(DecodeModeName("aaabaaaa"), "ба");
    EXPECT_EQ(DecodeModeName("AAAC"), "AAAC");
}

TEST(ModeNameRuleOrderTest, LatinABeforeCyrillicADoesNotRoundTrip)
{
    // A Latin a next to the code for "а" merges into "aaaaa", which decoding reads as "а" followed
    // by a, so such names do not round trip.
    EXPECT_EQ(EncodeModeName("aа"), "aaaaa");
    EXPECT_EQ(DecodeModeName("aaaaa"), "аa");
}

TEST(ModeNameTest, ResultsTableIsUnderscorePlusModeTable)
{
    // The results table name is the encoded mode name with a leading underscore.
    EXPECT_EQ(ResultsTableName("Обычный"), "_AAAPaaabaabeaaazaaaoaabeaaak");
}

struct RefusalCase {
    const char *name;
    const char *refusalPart; // nullptr: the name is accepted
};

std::ostream &operator<<(std::ostream &out, const RefusalCase &c)
{
    return out << c.name;
}

class ModeNameRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The one check every new mode passes, from the dictionary window and from the
// repository alike.
TEST_P(ModeNameRefusalTest, RefusesNamesWhoseTablesCannotServeAMode)
{
    // An accepted name gives no refusal and encodes to a mode table. A refused one gives text
    // holding refusalPart and encodes to a name that IsModeTable rejects.
    const RefusalCase &c = GetParam();
    const auto refusal = ModeNameRefusal(QString::fromUtf8(c.name));
    if (!c.refusalPart) {
        // The streamed message is evaluated only when the expectation fails, which is exactly when
        // refusal holds a value.
        EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
        EXPECT_TRUE(IsModeTable(EncodeModeName(QString::fromUtf8(c.name))));
        return;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.refusalPart))) << refusal->toStdString();
    EXPECT_FALSE(IsModeTable(EncodeModeName(QString::fromUtf8(c.name))));
}

// The generator names each case accepted_ or refused_ plus its index, since inputs such as "a/b"
// are not valid test names.
INSTANTIATE_TEST_SUITE_P(
    Names, ModeNameRefusalTest,
    ::testing::Values(
        RefusalCase{"Обычный", nullptr}, RefusalCase{"Мои тексты-2", nullptr},
        RefusalCase{"Обычный_in_English", nullptr}, RefusalCase{"Ёлка", nullptr}, RefusalCase{"settings_2", nullptr},
        RefusalCase{"Чат", nullptr},
        // Their results tables would be the service tables.
        RefusalCase{"settings", "занято служебными данными"}, RefusalCase{"Settings", "занято служебными данными"},
        RefusalCase{"chat", "занято служебными данными"}, RefusalCase{"error", "занято служебными данными"},
        RefusalCase{"AZ", "занято служебными данными"}, RefusalCase{"az", "занято служебными данными"},
        RefusalCase{"donate", "занято служебными данными"}, RefusalCase{"sqlite_stat1", "занято служебными данными"},
        RefusalCase{"_settings", "подчеркивания"}, RefusalCase{"", "пустым"}, RefusalCase{"a/b", "только из букв"},
        RefusalCase{"Кот`; DROP", "только из букв"}, RefusalCase{"ї", "только из букв"}),
    [](const auto &info) { return (info.param.refusalPart ? "refused_" : "accepted_") + std::to_string(info.index); });

TEST(ModeTableTest, ServiceTablesAndNamesThatDoNotComeBackAreNoModes)
{
    // A table counts as a mode only if it is what its decoded name encodes to; underscore results
    // tables, sqlite_ tables and raw Cyrillic all fail.
    EXPECT_TRUE(IsModeTable("AAAPaaabaabeaaazaaaoaabeaaak"));
    EXPECT_FALSE(IsModeTable("_settings"));
    EXPECT_FALSE(IsModeTable("_AAAPaaabaabeaaazaaaoaabeaaak"));
    EXPECT_FALSE(IsModeTable("sqlite_sequence"));
    EXPECT_FALSE(IsModeTable("Обычный")) << "an unencoded name is not what its display name encodes to";
}

} // namespace
