// The online top and the profile's access switch in the real program against
// the project's own server: F7 posts one's summary and shows one's place among
// the others, and the switch ticked in the profile stops the next F7 from
// sending anything, saved or not.
#include "Accessibility.h"
#include "UserSteps.h"
#include "XSession.h"

#include "ModeFixture.h"
#include "TesmiServer.h"
#include "app/AppPaths.h"
#include "modes/BuiltInModes.h"
#include "online/HttpClient.h"
#include "online/ServiceRequests.h"
#include "progress/Points.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

bool closesWithEscape(unsigned long window, const QString &caption)
{
    XSession::instance().pressKey(window, QStringLiteral("Escape"));
    return waitUntil([&] { return XSession::instance().windowsTitled(caption).isEmpty(); });
}

TEST(TopE2ETest, F7ShowsOnesPlaceAndTheProfilesSwitchStopsTheNextAtTheClick)
{
    fakes::TesmiServer server;
    ProgramRun run;
    server.configure(AppPaths(run.folder()));
    {
        auto db = Database::OpenDatabase(run.file("data.db"));
        EnsureSchema(*db);
        SetSetting(*db, "login", "racer_1");
        SetSetting(*db, "inet", "0");
        AddPoints(*db, 20000); // the profile opens from level 1
        fakes::addResults(*db, kRegularMode, 3, "250");
    }
    // Another typist, faster, is already in the top.
    HttpClient().post(server.url(
        TopWriteTarget(QStringLiteral("Obychnyi"), QStringLiteral("anna_1"),
                       {QStringLiteral("400"), QStringLiteral("380"), QStringLiteral("1,50"), QStringLiteral("12")})));
    const qsizetype before = server.accessLog().size();

    AccessibilityBus screenReader;
    const unsigned long main = startWatched(run, screenReader);
    ASSERT_NE(main, 0u) << "no main window";

    XSession::instance().pressKey(main, QStringLiteral("F7"));
    const unsigned long top = waitForWindowTitled(QStringLiteral("ТОП"));
    ASSERT_NE(top, 0u) << "no top";
    EXPECT_TRUE(waitUntil([&] {
        return showsName(screenReader,
                         QStringLiteral("Вы занимаете 2-ю из 2 позицию среди пользователей режима \"Обычный\""));
    })) << "no banner";
    EXPECT_EQ(server.accessLog().size(), before + 2); // one's own summary, then the top
    ASSERT_TRUE(closesWithEscape(top, QStringLiteral("ТОП")));

    XSession::instance().pressKey(main, QStringLiteral("F10"));
    const unsigned long profile = waitForWindowTitled(QStringLiteral("Профиль"));
    ASSERT_NE(profile, 0u) << "no profile";
    const QString switchText = QStringLiteral("Отключить программе доступ в Интернет");
    ASSERT_TRUE(waitUntil([&] { return showsName(screenReader, switchText); }));
    XSession::instance().click(screenReader.extentsOf(switchText).center());
    // Closed without "Сохранить": the switch still holds for this run.
    ASSERT_TRUE(closesWithEscape(profile, QStringLiteral("Профиль")));

    XSession::instance().pressKey(main, QStringLiteral("F7"));
    ASSERT_TRUE(waitUntil([&] {
        return showsName(screenReader, QStringLiteral("Доступ программы в Интернет ограничен в настройках профиля!"));
    })) << "no refusal";
    const unsigned long refusal = run.waitForMessageBox();
    ASSERT_NE(refusal, 0u);
    XSession::instance().pressKey(refusal, QStringLiteral("Return"));
    EXPECT_EQ(server.accessLog().size(), before + 2);

    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    auto db = Database::OpenDatabase(run.file("data.db"));
    EXPECT_EQ(GetSetting(*db, "inet"), "0");
}

} // namespace
