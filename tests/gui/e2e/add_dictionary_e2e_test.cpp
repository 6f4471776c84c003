// A user adds a dictionary of their own with F4, pasting its text, races on it
// at once, and finds the mode and its result again after a restart: all in the
// real program, with real keys, clicks and the clipboard.
#include "UserSteps.h"
#include "XSession.h"

#include "modes/DictionaryTexts.h"
#include "progress/Points.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

const QString kMode = QStringLiteral("Свой словарь");
const QString kText = QStringLiteral("Свой текст для заезда.");
const QString kCaption = QStringLiteral("Добавление словаря");

// A text on the test server's clipboard, as another program copied it.
class CopiedText {
public:
    explicit CopiedText(const QString &text)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), XSession::instance().display());
        owner_.setProcessEnvironment(env);
        // In the foreground, so that the test ends it.
        owner_.start(QStringLiteral("xclip"),
                     {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        owner_.waitForStarted();
        owner_.write(text.toUtf8());
        owner_.waitForBytesWritten();
        owner_.closeWriteChannel();
    }
    ~CopiedText()
    {
        owner_.kill();
        owner_.waitForFinished();
    }

private:
    QProcess owner_;
};

int resultCount(Database &db)
{
    return int(db.Query(QStringLiteral("SELECT id FROM ") + QuoteIdentifier(ResultsTableName(kMode))).count());
}

TEST(AddDictionaryE2ETest, APastedDictionaryIsRacedAndKeptAfterARestart)
{
    ProgramRun run;
    {
        auto db = Database::OpenDatabase(run.file("data.db"));
        EnsureSchema(*db);
        AddPoints(*db, 20000); // level 1, which the window asks for
    }
    AccessibilityBus screenReader;
    const unsigned long main = startWatched(run, screenReader);
    ASSERT_NE(main, 0u) << "no main window";

    XSession::instance().pressKey(main, QStringLiteral("F4"));
    const unsigned long form = waitForWindowTitled(kCaption);
    ASSERT_NE(form, 0u) << "no window";
    XSession::instance().typeText(form, kMode); // the name box has the focus
    ASSERT_TRUE(clickOn(screenReader, QStringLiteral("Тексты")));
    const CopiedText copied(kText);
    // The text box fills the window right above its buttons.
    QRect save;
    ASSERT_TRUE(waitUntil([&] { return (save = screenReader.extentsOf(QStringLiteral("Сохранить"))).isValid(); }));
    XSession::instance().click(QPoint(save.center().x(), save.top() - 40));
    XSession::instance().pressKey(form, QStringLiteral("shift+Insert"));
    ASSERT_TRUE(clickOn(screenReader, QStringLiteral("Сохранить")));
    ASSERT_TRUE(waitUntil([] { return XSession::instance().windowsTitled(kCaption).isEmpty(); })) << "not saved";
    ASSERT_TRUE(comesName(screenReader, kMode)) << "not the current mode";

    race(screenReader, main, kText);
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    {
        auto db = Database::OpenDatabase(run.file("data.db"));
        EXPECT_EQ(ReadModeTexts(*db, kMode), QStringList{kText});
        EXPECT_EQ(resultCount(*db), 1);
    }

    const unsigned long again = startWatched(run, screenReader);
    ASSERT_NE(again, 0u);
    EXPECT_TRUE(comesName(screenReader, kMode)) << "the mode is current again";
    XSession::instance().closeLikeUser(again);
    EXPECT_TRUE(run.finished());
}

} // namespace
