/*
 * Tests dictionary creation. CheckNewDictionary returns the message of the first check that fails,
 * or nullopt. CreateDictionary then stores the dictionary as a new mode: a text table, its mode
 * settings and an empty results table. It takes the price in points and reports each stored step
 * to an optional progress callback. The tests read the rows and settings back, deal a race text
 * from the new mode, and check that a failure partway through leaves the tables and points as they
 * were.
 */
#include "modes/DictionaryCreation.h"

#include "modes/BookText.h"
#include "modes/ModeCatalog.h"
#include "modes/ModeSession.h"
#include "modes/RaceText.h"
#include "progress/Points.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"
#include "util/Guard.h"

#include "FakePlatform.h"
#include "ModeFixture.h"
#include "TempDatabase.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// Each test gets a fresh temporary database with the schema in place.
class DictionaryCreationTest : public TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }

    // Returns a mode's texts in id order. The mode name is encoded into a table name and quoted
    // before it goes into the SQL.
    QStringList texts(const QString &mode)
    {
        return db->QueryColumn(
            QStringLiteral("SELECT text FROM %1 ORDER BY id").arg(QuoteIdentifier(EncodeModeName(mode))));
    }
    QString setting(const QString &mode, const QString &column) { return GetModeSetting(*db, mode, column); }

    // Asserts that the check passes before creating, so a test that sets up an invalid dictionary
    // fails here and not inside CreateDictionary.
    void create(const NewDictionary &dictionary, const StoreProgress &progress = {})
    {
        ASSERT_EQ(CheckNewDictionary(*db, dictionary), std::nullopt);
        CreateDictionary(*db, dictionary, progress);
    }

    // The next race text of a mode, as a race would deal it.
    RaceTextResult raceText(const QString &mode)
    {
        // The fake platform supplies the prompts, termination hook and random source the generator
        // and guard need.
        FakePlatform fake;
        const Guard guard(fake.prompts, fake.termination);
        RaceTextGenerator generator(*db, fake.random, guard);
        return generator.MakeRaceText(mode, LoadModeKind(*db, mode), 5, "1");
    }
};

// The meaning of number depends on the type. Phrases store it as dlina (450 below), memorisation
// as limitspeed (550), and a book uses it as the minimum fragment length (400).
NewDictionary dictionary(const QString &name, DictionaryType type, const QString &text, int number = 300)
{
    NewDictionary d;
    d.name = name;
    d.type = type;
    d.text = text;
    d.number = number;
    return d;
}

// Exactly ten characters: the shortest accepted text, while its first nine are refused.
const QString kTenCharacters = QStringLiteral("Десять зн.");

// A nullopt message means the dictionary is accepted.
struct CheckCase {
    const char *name;
    NewDictionary dictionary;
    std::optional<QString> message;
};

class DictionaryCheckTest : public DictionaryCreationTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DictionaryCheckTest, FirstFailingCheckAnswers)
{
    // Installs a mode named Мир so the cases can collide with an existing name.
    addMode(*db, ModeSpec("Мир"));
    EXPECT_EQ(CheckNewDictionary(*db, GetParam().dictionary), GetParam().message);
}

// Leaves the type unset. The no_type_first case gives a 30-letter name and an empty text and still
// gets the choose-type message, so the type is checked first.
NewDictionary untyped(const QString &name, const QString &text)
{
    NewDictionary d;
    d.name = name;
    d.text = text;
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DictionaryCheckTest,
    ::testing::Values(
        CheckCase{"no_type_first", untyped(QString(30, u'я'), ""), kChooseTypeMessage},
        CheckCase{"name_of_25_accepted", dictionary(QString(25, u'я'), DictionaryType::Texts, kTenCharacters),
                  std::nullopt},
        CheckCase{"name_of_26_refused", dictionary(QString(26, u'я'), DictionaryType::Texts, ""), kNameTooLongMessage},
        CheckCase{"spaces_around_a_name_do_not_count",
                  dictionary(" " + QString(25, u'я') + "  ", DictionaryType::Texts, kTenCharacters), std::nullopt},
        CheckCase{"marathon_of_23999_refused", dictionary("М", DictionaryType::BookMarathon, QString(23999, u'ж')),
                  kBookMarathonTooShortMessage},
        CheckCase{"marathon_of_24000_accepted", dictionary("М", DictionaryType::BookMarathon, QString(24000, u'ж')),
                  std::nullopt},
        CheckCase{"text_of_9_refused", dictionary("", DictionaryType::Texts, kTenCharacters.left(9)),
                  kTextTooShortMessage},
        CheckCase{"text_of_10_accepted", dictionary("Т", DictionaryType::Phrases, kTenCharacters), std::nullopt},
        // One race takes a text of 100 000 characters at most; a book is cut into fragments.
        CheckCase{"text_of_100000_accepted", dictionary("Т", DictionaryType::Texts, QString(100000, u'т')),
                  std::nullopt},
        CheckCase{"text_of_100001_refused", dictionary("Т", DictionaryType::Texts, "а\n\n" + QString(100001, u'т')),
                  kTextTooLongMessage},
        CheckCase{"phrase_of_100001_refused", dictionary("Т", DictionaryType::Phrases, QString(100001, u'т')),
                  kTextTooLongMessage},
        CheckCase{"memorised_text_of_100001_refused",
                  dictionary("Т", DictionaryType::Memorisation, QString(100001, u'т')), kTextTooLongMessage},
        CheckCase{"book_of_100001_accepted", dictionary("Т", DictionaryType::Book, QString(100001, u'т')),
                  std::nullopt},
        CheckCase{"empty_name", dictionary("", DictionaryType::Texts, kTenCharacters), kFieldsMissingMessage},
        CheckCase{"name_of_spaces", dictionary("   ", DictionaryType::Texts, kTenCharacters), kFieldsMissingMessage},
        CheckCase{"text_of_spaces", dictionary("Т", DictionaryType::Texts, QString(12, u' ')), kFieldsMissingMessage},
        CheckCase{"existing_name_in_other_case", dictionary("мИР", DictionaryType::Texts, kTenCharacters),
                  kNameTakenMessage.arg("мИР")},
        CheckCase{"built_in_mode", dictionary("обычный", DictionaryType::Texts, kTenCharacters),
                  kNameTakenMessage.arg("обычный")},
        CheckCase{"built_in_mode_not_installed", dictionary("цифры", DictionaryType::Texts, kTenCharacters),
                  kNameTakenMessage.arg("цифры")},
        CheckCase{"service_table_name", dictionary("settings", DictionaryType::Texts, kTenCharacters),
                  ModeNameRefusal("settings")},
        CheckCase{"leading_underscore", dictionary("_мой", DictionaryType::Texts, kTenCharacters),
                  ModeNameRefusal("_мой")},
        // SQLite folds the letter case of table names: the Latin spelling of
        // Мир's table, in either case, is Мир.
        CheckCase{"table_of_an_existing_mode", dictionary("aaanaaajaaas", DictionaryType::Texts, kTenCharacters),
                  kNameTakenMessage.arg("aaanaaajaaas")}),
    [](const auto &info) { return std::string(info.param.name); });

// Each non-empty line becomes a row without its leading «. The rows are stored in reverse, so the
// last line "мир" comes first by id. book_len records the 2 rows.
TEST_F(DictionaryCreationTest, PhrasesLoseLeadingQuotesAndTheLastLineIsRowOne)
{
    create(dictionary("Фразы", DictionaryType::Phrases, "«Привет»\nмир\n\n", 450));
    EXPECT_EQ(texts("Фразы"), QStringList({"мир", "Привет»"}));
    for (const auto &[column, value] : QList<SettingPair>{{"type", "slova"},
                                                          {"subtype", "text"},
                                                          {"duration", "0"},
                                                          {"dlina", "450"},
                                                          {"book_len", "2"},
                                                          {"book_poz", "0"},
                                                          {"fontnumber", "7"},
                                                          {"textsize", "10"},
                                                          {"polesize", "1"},
                                                          {"lighting", "нет"},
                                                          {"speedometr", "0"},
                                                          {"errors", "1"},
                                                          {"sekundometr", "1"},
                                                          {"limitkol", "0"},
                                                          {"all_bylo", "0"}})
        EXPECT_EQ(setting("Фразы", column), value) << column.toStdString();
    // The new table has the dictionary column layout, and its results table starts with no rows.
    EXPECT_EQ(db->Query(QStringLiteral("SELECT * FROM %1").arg(EncodeModeName("Фразы"))).columns,
              DictionaryLayoutColumns());
    EXPECT_EQ(db->Query(QStringLiteral("SELECT count(*) FROM %1").arg(ResultsTableName("Фразы"))).value(), "0");
}

// Blank lines separate paragraphs, and each paragraph becomes one row. Memorisation stores the
// same rows in its own column layout and settings, with its number as limitspeed.
TEST_F(DictionaryCreationTest, TextsAndMemorisationStoreOneParagraphARow)
{
    const QString box = QStringLiteral("«Первый» текст.\n\nВторой текст.\n\n");
    create(dictionary("Тексты", DictionaryType::Texts, box, 300));
    EXPECT_EQ(texts("Тексты"), QStringList({"Первый» текст.", "Второй текст."}));
    EXPECT_EQ(setting("Тексты", "type") + "/" + setting("Тексты", "subtype"), "text/text");
    EXPECT_EQ(setting("Тексты", "book_len"), "2");

    create(dictionary("Заучивание", DictionaryType::Memorisation, box, 550));
    EXPECT_EQ(texts("Заучивание"), texts("Тексты"));
    EXPECT_EQ(db->Query(QStringLiteral("SELECT * FROM %1").arg(EncodeModeName("Заучивание"))).columns,
              MemorisationLayoutColumns());
    EXPECT_EQ(setting("Заучивание", "type") + "/" + setting("Заучивание", "subtype"), "book/zubr");
    EXPECT_EQ(setting("Заучивание", "prohod"), "6");
    EXPECT_EQ(setting("Заучивание", "limitspeed"), "550");
    EXPECT_EQ(setting("Заучивание", "book_len"), "2");
}

// The only sentence end falls at 101, before the 400 minimum, so the whole 250-character book is
// one row. book_len is 1 and dlina is 0.
TEST_F(DictionaryCreationTest, ABookShorterThanAFragmentIsOneRow)
{
    QString book(250, u'ж');
    book[100] = u'.';
    book[101] = u' ';
    create(dictionary("Книга", DictionaryType::Book, book, 400));
    EXPECT_EQ(texts("Книга"), QStringList({book}));
    EXPECT_EQ(setting("Книга", "book_len"), "1");
    EXPECT_EQ(setting("Книга", "type") + "/" + setting("Книга", "subtype") + "/" + setting("Книга", "dlina"),
              "book/text/0");
}

// Forty sentences, with a blank line after every fifth, are cut into fragments. Each fragment is
// reported with a caption whose total is the estimate for the prepared text's length. Each
// sentence holds one "Р", so counting 40 of them in the joined rows shows nothing was dropped at
// the cuts.
TEST_F(DictionaryCreationTest, ABookIsStoredFragmentByFragmentWithItsCaption)
{
    QString sentence = QStringLiteral("Жили-были дед да баба, и была у них курочка Ряба. ");
    QString book;
    for (int i = 0; i < 40; ++i)
        book += sentence + (i % 5 == 4 ? "\r\n\r\n" : "");
    QStringList captions;
    // Only steps with a non-null caption are collected, and every step must report done no greater
    // than total.
    create(dictionary("Книга", DictionaryType::Book, book, 400), [&](const StoreStep &step) {
        if (!step.caption.isNull())
            captions << step.caption;
        EXPECT_LE(step.done, step.total);
    });
    const QStringList stored = texts("Книга");
    ASSERT_GT(stored.size(), 3);
    EXPECT_EQ(setting("Книга", "book_len"), QString::number(stored.size()));
    const QString estimate = QString::number(EstimatedFragments(PrepareBookText(book).size(), 400));
    EXPECT_EQ(captions.first(), "[отрывок - 1 из ~" + estimate + "]");
    EXPECT_EQ(captions.size(), stored.size());
    for (const QString &fragment : stored.mid(0, stored.size() - 1)) {
        // Every fragment but the last must be longer than the 400 minimum, end with a sentence
        // end, and not start with the separating space or line break.
        EXPECT_GE(fragment.size(), 401);
        EXPECT_TRUE(fragment.endsWith(u'.')) << fragment.toStdString();
        EXPECT_FALSE(fragment.startsWith(u' ') || fragment.startsWith(u'\n')) << fragment.toStdString();
    }
    // Nothing of the book is lost between fragments.
    EXPECT_EQ(stored.join(QString()).count(u'Р'), 40);
    // The first race dealt from the book is its first fragment, normalised as stored.
    EXPECT_EQ(raceText("Книга").RaceText, NormaliseStoredText(stored.first(), false));
}

// A marathon keeps all of its prepared text, with brackets, the ellipsis and the degree sign
// replaced, in one row. Its minutes are stored as a duration code: "0" for 5 and "5" for 30. A
// mode session switched to the marathon reads 30 minutes back.
TEST_F(DictionaryCreationTest, AMarathonKeepsTheWholePreparedTextInRowOne)
{
    const QString text = QString(24000, u'ж') + QStringLiteral(" [x…] 3°");
    NewDictionary marathon = dictionary("Марафон", DictionaryType::BookMarathon, text);
    for (const auto &[minutes, code] : {std::pair{5, "0"}, std::pair{30, "5"}}) {
        marathon.name = QStringLiteral("Марафон_%1").arg(minutes);
        marathon.marathonMinutes = minutes;
        create(marathon);
        EXPECT_EQ(setting(marathon.name, "duration"), code);
        EXPECT_EQ(setting(marathon.name, "type") + "/" + setting(marathon.name, "subtype"), "marathon/book");
        EXPECT_EQ(texts(marathon.name), QStringList({QString(24000, u'ж') + " (x...) 3\u043E"}));
        EXPECT_EQ(setting(marathon.name, "book_len"), "1");
    }
    FakePrompts prompts;
    ModeSession session(*db, prompts);
    session.start(kRegularMode);
    session.SwitchMode("Марафон_30");
    EXPECT_EQ(session.MarathonMinutes(), 30);
}

// A name containing a space is stored in its encoded table, listed among the mode tables and raced
// like any other. The same name in other letter case is refused as taken.
TEST_F(DictionaryCreationTest, ANameWithASpaceIsAModeLikeAnyOther)
{
    create(dictionary("Мой словарь", DictionaryType::Texts, "Первый текст."));
    EXPECT_TRUE(db->TableExists("AAANaaapaaakaabjaaataaamaaapaaacaaaaaaasaabf"));
    EXPECT_TRUE(ModeTables(*db).contains(EncodeModeName("Мой словарь")));
    EXPECT_EQ(raceText("Мой словарь").RaceText, "Первый текст.");
    EXPECT_EQ(CheckNewDictionary(*db, dictionary("мой СЛОВАРЬ", DictionaryType::Texts, kTenCharacters)),
              kNameTakenMessage.arg("мой СЛОВАРЬ"));
}

// With 29999 points the 30000 price is refused. One more point lets creation go through, and the
// price takes all 30000 points.
TEST_F(DictionaryCreationTest, ThePriceIsPaidOnlyWithTheDictionary)
{
    AddPoints(*db, 29999);
    NewDictionary priced = dictionary("Работа_над_ошибками", DictionaryType::Phrases, "слово\nещё слово");
    priced.price = 30000;
    EXPECT_EQ(CheckNewDictionary(*db, priced), kDictionaryPriceMessage.arg(30000));
    AddPoints(*db, 1);
    create(priced);
    EXPECT_EQ(CurrentPoints(*db), 0);
    EXPECT_TRUE(ModeExists(*db, "Работа_над_ошибками"));
}

// What a failed store must leave as it found: the tables and the points.
struct Snapshot {
    QStringList tables;
    qint64 points;
    bool operator==(const Snapshot &) const = default;
};

// Starts with 50000 points against a 30000 price, so a failed store must not take the price.
TEST_F(DictionaryCreationTest, AFailureWhileStoringLeavesTheDatabaseAsItWas)
{
    AddPoints(*db, 50000);
    const auto snapshot = [&] {
        return Snapshot{db->QueryColumn("SELECT name FROM sqlite_master ORDER BY name"), CurrentPoints(*db)};
    };
    const Snapshot before = snapshot();
    NewDictionary book = dictionary("Книга", DictionaryType::Book, QString(3000, u'ж') + ". " + QString(3000, u'ж'));
    book.price = 30000;
    book.number = 400;

    // Texts beyond what the connection accepts fail in the middle, as a full
    // disk would.
    sqlite3_limit(db->handle(), SQLITE_LIMIT_LENGTH, 4000);
    EXPECT_THROW(CreateDictionary(*db, book), DatabaseError);
    EXPECT_EQ(snapshot(), before);
    // No transaction may stay open after the failure.
    EXPECT_FALSE(db->inTransaction());

    // Restores a large limit so the second attempt fails only because the progress callback throws
    // on its second step; that exception must reach the caller with the database unchanged.
    sqlite3_limit(db->handle(), SQLITE_LIMIT_LENGTH, 1000000000);
    int calls = 0;
    EXPECT_THROW(CreateDictionary(*db, dictionary("Тексты", DictionaryType::Texts, "Раз.\n\nДва.\n\nТри."),
                                  [&](const StoreStep &) {
                                      if (++calls == 2)
                                          throw std::runtime_error("interrupted");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
