/*
 * Tests for ErrorList, which counts mistyped words across races, and for the error-dictionary
 * offer and practice text built from those counts. MergeMistypedWords adds each race's words to
 * the entries. frequentCount and OfferErrorDictionary use the counts: the tests treat five as
 * frequent and four as not. SaveErrorList and LoadErrorList move the list through the database's
 * _error table. Saving writes only what this copy changed since it loaded, so two copies of the
 * program sharing one file add up their counts rather than overwrite each other.
 */
#include "stats/ErrorList.h"

#include "storage/Schema.h"

#include "FakePlatform.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <climits>

#include <sqlite3.h>

using namespace tesmi;

namespace tesmi {
// gtest finds this printer by argument-dependent lookup, so it must sit in ErrorEntry's namespace;
// failed comparisons then print entries as word=count instead of raw bytes.
inline void PrintTo(const ErrorEntry &entry, std::ostream *out)
{
    *out << entry.word.toStdString() << '=' << entry.count;
}
} // namespace tesmi

namespace {

// Thirty words mistyped five times each, and one mistyped four times.
ErrorList listWithThirtyFrequentWords()
{
    ErrorList list;
    for (int i = 0; i < 30; ++i)
        list.entries().append({QStringLiteral("слово%1").arg(i), 5});
    // Four mistakes leave this word one short of frequent, so the list has exactly 30 frequent
    // words.
    list.entries().append({"редкое", 4});
    return list;
}

// Each MergeMistypedWords call stands for one race; " Кот\t" is trimmed to "Кот" yet stays apart
// from "кот", so after three races both are at 3 and neither is frequent yet.
TEST(ErrorListMergeTest, CountsAcrossRacesCaseSensitivelyAndTrimmed)
{
    ErrorList list;
    for (int race = 0; race < 3; ++race)
        list.MergeMistypedWords({"кот", " Кот\t"});
    EXPECT_EQ(list.entries(), (QList<ErrorEntry>{{"кот", 3}, {"Кот", 3}}));
    EXPECT_EQ(list.frequentCount(), 0);
    // A word repeated within one call counts each time: 3 + 2 = 5, which makes "кот" the one
    // frequent word.
    list.MergeMistypedWords({"кот", "кот"}); // two error runs in one word of one race
    EXPECT_EQ(list.entries().front().count, 5);
    EXPECT_EQ(list.frequentCount(), 1);
}

TEST(ErrorListMergeTest, EntriesWithoutWordAreDropped)
{
    ErrorList list;
    // Blank entries already in the list are dropped by the merge, as well as a merged word that is
    // only spaces.
    list.entries().append({"", 0}); // a row the moderator added and left empty
    list.MergeMistypedWords({"  ", "дом"});
    EXPECT_EQ(list.entries(), (QList<ErrorEntry>{{"дом", 1}}));
}

TEST(ErrorDictionaryOfferTest, AskedFromThirtyFrequentWordsAndAgainWhileDeclined)
{
    fakes::FakePrompts prompts;
    ErrorList list = listWithThirtyFrequentWords();
    // Dropping one leaves 29 frequent words, below the 30 needed, so nothing is asked at all.
    list.entries().removeAt(29);
    EXPECT_FALSE(OfferErrorDictionary(list, prompts));
    EXPECT_TRUE(prompts.questions.isEmpty());

    list = listWithThirtyFrequentWords();
    // Each call with 30 frequent words asks again; a "no" answer gives an empty result and keeps
    // the list as it was.
    prompts.answers = {false, false};
    EXPECT_FALSE(OfferErrorDictionary(list, prompts));
    EXPECT_FALSE(OfferErrorDictionary(list, prompts));
    EXPECT_EQ(prompts.questions, (QStringList{kErrorDictionaryQuestion, kErrorDictionaryQuestion}));
    EXPECT_EQ(list.frequentCount(), 30) << "declining keeps the words";
}

TEST(ErrorDictionaryOfferTest, AcceptingGivesOnlyFrequentWordsLastFirstAndKeepsThemUntilRemoved)
{
    fakes::FakePrompts prompts;
    ErrorList list = listWithThirtyFrequentWords();
    // The fake prompts answer yes when no answers are queued, so this call accepts.
    const auto words = OfferErrorDictionary(list, prompts);
    ASSERT_TRUE(words);
    EXPECT_EQ(words->size(), 30);
    // "слово29" was appended last, and the result starts from it.
    EXPECT_EQ(words->front(), "слово29");
    EXPECT_EQ(list.frequentCount(), 30) << "nothing is lost before the dictionary exists";
    // The frequent words leave the list only on this explicit call; the four-count word stays.
    list.removeFrequentWords();
    EXPECT_EQ(list.entries(), (QList<ErrorEntry>{{"редкое", 4}}));
}

TEST(ErrorWorkTextTest, EveryWordFiveTimes)
{
    fakes::FakeRandom random;
    // Two words at five times each give ten space-separated words, in an order taken from the fake
    // random source.
    const QStringList words = MakeErrorWorkText({"кот", "дом"}, random).split(' ');
    EXPECT_EQ(words.size(), 10);
    EXPECT_EQ(words.count("кот"), 5);
    EXPECT_EQ(words.count("дом"), 5);
}

class ErrorListStorageTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        // Each test starts from a fresh temporary database with the program's tables created.
        EnsureSchema(*db);
    }
};

TEST_F(ErrorListStorageTest, SavedListSurvivesAReopenedFile)
{
    ErrorList list;
    // Quotes and text that looks like SQL must be stored and read back as plain words.
    list.MergeMistypedWords({"кот", "\"кавычки\"", "кот", "'; DROP TABLE _error; --"});
    list.SaveErrorList(*db);
    // Closing the connection and opening the file again shows the counts were on disk, not only in
    // this connection.
    db.reset(); // as if the program had crashed right after the merge was saved
    db = Database::OpenDatabase(path());
    EXPECT_EQ(ErrorList::LoadErrorList(*db).entries(),
              (QList<ErrorEntry>{{"кот", 2}, {"\"кавычки\"", 1}, {"'; DROP TABLE _error; --", 1}}));
}

TEST_F(ErrorListStorageTest, OnlyAChangedListIsWrittenAgain)
{
    ErrorList list = ErrorList::LoadErrorList(*db);
    // Another writer adds a row behind the loaded list's back.
    db->Execute(QStringLiteral("insert into _error (letter, koli) values ('чужое', '1')"));
    // The list is unchanged since loading, so the save must leave the table alone and the foreign
    // row survives.
    list.SaveErrorList(*db);
    EXPECT_EQ(ErrorList::LoadErrorList(*db).entries(), (QList<ErrorEntry>{{"чужое", 1}})) << "nothing was rewritten";
    list.MergeMistypedWords({"кот"});
    // Now only the new "кот" is written, on top of what the file holds.
    list.SaveErrorList(*db);
    EXPECT_EQ(ErrorList::LoadErrorList(*db).entries(), (QList<ErrorEntry>{{"чужое", 1}, {"кот", 1}}))
        << "what another copy saved is kept";
}

TEST_F(ErrorListStorageTest, FailedSaveKeepsThePreviousList)
{
    ErrorList list;
    list.MergeMistypedWords({"старое"});
    list.SaveErrorList(*db);
    // A word longer than the connection accepts fails the save half-way through.
    sqlite3_limit(db->handle(), SQLITE_LIMIT_LENGTH, 64);
    list.MergeMistypedWords({QString(100, QChar(u'ж'))});
    EXPECT_THROW(list.SaveErrorList(*db), DatabaseError);
    // The whole failed save leaves no trace: the table still holds only the earlier word.
    EXPECT_EQ(ErrorList::LoadErrorList(*db).entries(), (QList<ErrorEntry>{{"старое", 1}}));
}

// Two copies of the program on one data.db: each saves what it counted, and
// neither rewrites the other's counts.
TEST_F(ErrorListStorageTest, TwoCopiesMergeTheirCountsInsteadOfOverwriting)
{
    // Trace: the file holds кот 2, дом 1, лес 1. The first copy adds кот and сад. The second adds
    // кот, дом and мяч and drops лес. Saving the first gives кот 3, сад 1. Saving the second then
    // gives кот 4, дом 2, мяч 1 and removes лес. Because сад was saved first, it comes before мяч.
    ErrorList start;
    start.MergeMistypedWords({"кот", "кот", "дом", "лес"});
    start.SaveErrorList(*db);
    ErrorList first = ErrorList::LoadErrorList(*db);
    ErrorList second = ErrorList::LoadErrorList(*db);
    first.MergeMistypedWords({"кот", "сад"});
    second.MergeMistypedWords({"кот", "дом", "мяч"});
    second.entries().removeIf([](const ErrorEntry &entry) { return entry.word == "лес"; });
    first.SaveErrorList(*db);
    second.SaveErrorList(*db);
    const QList<ErrorEntry> expected{{"кот", 4}, {"дом", 2}, {"сад", 1}, {"мяч", 1}};
    EXPECT_EQ(ErrorList::LoadErrorList(*db).entries(), expected);
    EXPECT_EQ(second.entries(), expected) << "the copy goes on with what the file holds";
    // The first copy's only change since its last save is one more сад, so сад goes from 1 to 2
    // and the first copy does not bring лес back.
    first.MergeMistypedWords({"сад"});
    first.SaveErrorList(*db);
    EXPECT_EQ(ErrorList::LoadErrorList(*db).entries(),
              (QList<ErrorEntry>{{"кот", 4}, {"дом", 2}, {"сад", 2}, {"мяч", 1}}))
        << "лес, which the first copy left as it was, stays removed";
}

TEST(ErrorListMergeTest, CountAtTheTopStaysThere)
{
    ErrorList list;
    // A count already at INT_MAX must not wrap around to a negative number on the next mistake.
    list.entries() = {{"кот", INT_MAX}};
    list.MergeMistypedWords({"кот"});
    EXPECT_EQ(list.entries(), (QList<ErrorEntry>{{"кот", INT_MAX}}));
    EXPECT_EQ(list.frequentCount(), 1) << "the word stays among the frequent ones";
}

} // namespace
