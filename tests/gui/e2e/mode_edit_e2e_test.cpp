// A user corrects a typo in their own dictionary after a race, races on the
// corrected text, then deletes the dictionary: all in the real program, with
// real keys and clicks.
#include "UserSteps.h"
#include "XSession.h"

#include "ModeFixture.h"

#include "storage/Settings.h"

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

const QString kMode = QStringLiteral("Мои тексты");
const QString kTypo = QStringLiteral("Очепятка тут.");
const QString kCorrected = QStringLiteral("Опечатка тут.");

// A dictionary of one text, current since the last run.
void prepareDatabase(const ProgramRun &run)
{
    auto db = Database::OpenDatabase(run.file("data.db"));
    EnsureSchema(*db);
    fakes::addMode(*db, {kMode, "text", "text", {kTypo}});
    SetSetting(*db, "last", kMode);
}

TEST(ModeEditE2ETest, CorrectedTextIsRacedAndTheDeletedDictionaryStaysGone)
{
    ProgramRun run;
    prepareDatabase(run);
    AccessibilityBus screenReader;
    const unsigned long main = startWatched(run, screenReader);
    ASSERT_NE(main, 0u) << "no main window";

    race(screenReader, main, kTypo);
    ASSERT_TRUE(clickOn(screenReader, QStringLiteral("Исправить текст")));
    const unsigned long editor = waitForWindowTitled(QStringLiteral("Правка текста"));
    ASSERT_NE(editor, 0u) << "no text editor";
    XSession::instance().pressKey(editor, QStringLiteral("ctrl+a"));
    XSession::instance().typeText(editor, kCorrected);
    ASSERT_TRUE(clickOn(screenReader, QStringLiteral("Сохранить")));
    ASSERT_TRUE(waitUntil([] { return XSession::instance().windowsTitled("Правка текста").isEmpty(); }));

    // The race finishes only when the corrected text is typed.
    race(screenReader, main, kCorrected);

    XSession::instance().pressKey(main, QStringLiteral("F5"));
    const unsigned long dictionary = waitForWindowTitled(kMode);
    ASSERT_NE(dictionary, 0u) << "no dictionary window";
    ASSERT_TRUE(clickOn(screenReader, QStringLiteral("Удалить")));
    const unsigned long question = waitForWindowTitled(QStringLiteral("Удаление словаря"));
    ASSERT_NE(question, 0u) << "no confirmation";
    // "Нет" is the default: Enter alone would keep the dictionary.
    ASSERT_TRUE(clickOn(screenReader, QStringLiteral("Да")));
    ASSERT_TRUE(waitUntil([] { return XSession::instance().windowsTitled(kMode).isEmpty(); }));
    EXPECT_TRUE(comesName(screenReader, kRegularMode)) << "Обычный is current";
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());

    {
        auto db = Database::OpenDatabase(run.file("data.db"));
        EXPECT_FALSE(db->TableExists(EncodeModeName(kMode)));
        EXPECT_FALSE(db->TableExists(ResultsTableName(kMode)));
        EXPECT_EQ(GetSetting(*db, "last"), kRegularMode);
    }
    // After a restart the program runs in Обычный and knows nothing of the dictionary.
    const unsigned long again = startWatched(run, screenReader);
    ASSERT_NE(again, 0u);
    EXPECT_TRUE(comesName(screenReader, kRegularMode)) << "Обычный is current after the restart";
    EXPECT_FALSE(hasName(screenReader, kMode));
    XSession::instance().closeLikeUser(again);
    EXPECT_TRUE(run.finished());
}

} // namespace
