// A race typed with a deliberate mistake in the real program, then F8: the
// keyboard window names the confusion.
#include "Accessibility.h"
#include "UserSteps.h"
#include "XSession.h"

#include "storage/Database.h"
#include "storage/Schema.h"

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

// The one text of Обычный in a fresh database.
const QString kText = QStringLiteral("Это базовый текст, означающий, что нужно обновить текстовую базу!");

TEST(KeyboardE2ETest, F8ShowsTheConfusionMadeInARace)
{
    ProgramRun run;
    {
        // Not the first run: no greeting in the way.
        auto db = Database::OpenDatabase(run.file("data.db"));
        EnsureSchema(*db);
    }
    AccessibilityBus screenReader;
    const unsigned long main = startWatched(run, screenReader);
    ASSERT_NE(main, 0u) << "no main window";

    ASSERT_TRUE(startRace(screenReader, main));
    const XSession &x = XSession::instance();
    // "а" for the "о" of "означающий", erased and typed right.
    x.typeText(main, kText.left(19), 150);
    x.typeText(main, QStringLiteral("а"), 150);
    x.pressKey(main, QStringLiteral("BackSpace"));
    x.typeText(main, kText.mid(19), 150);
    ASSERT_TRUE(waitUntil([&] { return !transcript(screenReader).isEmpty(); })) << "the race did not end";

    x.pressKey(main, QStringLiteral("F8"));
    const unsigned long keyboard = waitForWindowTitled(QStringLiteral("Клавиатура"));
    ASSERT_NE(keyboard, 0u) << "F8 opened no keyboard window";
    EXPECT_TRUE(waitUntil([&] { return showsName(screenReader, QStringLiteral("«а» вместо «о» — 1 раз")); }));
    x.closeLikeUser(keyboard);
    x.closeLikeUser(main);
    EXPECT_TRUE(run.finished());
}

} // namespace
