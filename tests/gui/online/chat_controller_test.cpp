#include "online/ChatController.h"

#include "app/ClickableLabel.h"
#include "app/MainWindow.h"
#include "app/Style.h"
#include "app/TopBar.h"
#include "online/Chat.h"
#include "online/ChatService.h"
#include "online/ChatWindow.h"
#include "online/ServiceAccess.h"
#include "storage/Settings.h"

#include "GuiFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

class ChatControllerTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ApplyStyle(*qApp);
        SetSetting(*db, "login", "racer_1");
        SetSetting(*db, "inet", "0");
    }

    void start() { window = startMainWindow(); }
    ChatController &controller() { return *window->findChild<ChatController *>(); }
    ChatWindow &chat() { return controller().window(); }
    QCheckBox *chatOpen() { return child<QCheckBox>(window.get(), "ChatOpen"); }
    bool polling() { return child<QTimer>(&chat(), "Timer1")->isActive(); }

    std::unique_ptr<MainWindow> window;
};

TEST_F(ChatControllerTest, MadeOnFirstUseWithItsPlaceColourAndLogin)
{
    SaveChatPlacement(*db, {120, 80, 420, 600, 0x1070C0});
    SetModeSettings(*db, QStringLiteral("_chat"), {{QStringLiteral("date"), QStringLiteral("640")}});
    start();
    EXPECT_EQ(window->findChild<ChatWindow *>(), nullptr) << "not made at start-up";
    EXPECT_FALSE(chat().isVisible());
    EXPECT_FALSE(polling());
    EXPECT_EQ(chat().pos(), QPoint(80, 120));
    EXPECT_EQ(chat().size(), QSize(640, 420));
    EXPECT_EQ(controller().service().identity().ownColour, 0x1070C0u);
    EXPECT_EQ(controller().service().identity().login, "racer_1");
    EXPECT_FALSE(child<QLineEdit>(&chat(), "Edit1")->isVisibleTo(&chat())) << "the login is confirmed";
    EXPECT_TRUE(child<QLineEdit>(&chat(), "Edit2")->isVisibleTo(&chat()));
    EXPECT_TRUE(child<QCheckBox>(&chat(), "CheckBox1")->isChecked());
    EXPECT_TRUE(chat().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(chat().parentWidget(), window.get()) << "it belongs to the main window";

    window->resize(1024, 650);
    EXPECT_EQ(chatOpen()->text(), "Чат");
    EXPECT_TRUE(chatOpen()->isVisible());
    saveScreenshot(*window, "main_window_chat_switch_1024x650");
}

TEST_F(ChatControllerTest, LoginGivenAfterStartUpIsTheChats)
{
    SetSetting(*db, "login", "");
    start();
    EXPECT_TRUE(child<QLineEdit>(&chat(), "Edit1")->isVisibleTo(&chat())) << "no login yet: the chat asks";
    fake.prompts.textAnswers = {QStringLiteral("racer_2")};
    emit window->findChild<TopBar *>()->usernameLabel()->clicked(); // "Войти"
    chatOpen()->click();
    EXPECT_FALSE(child<QLineEdit>(&chat(), "Edit1")->isVisibleTo(&chat())) << "not asked again";
    EXPECT_TRUE(child<QLineEdit>(&chat(), "Edit2")->isVisibleTo(&chat()));
    EXPECT_EQ(controller().service().identity().login, "racer_2");
}

TEST_F(ChatControllerTest, OpensBesideTheMainWindowWhollyOnTheScreen)
{
    start();
    window->move(0, 0);
    window->resize(1024, 650);
    window->show();
    chatOpen()->click();
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(chat().frameGeometry())) << "caption and frame in sight";
    EXPECT_EQ(chat().frameGeometry(), ChatWindowPlace(screen, window->frameGeometry(), chat().frameGeometry()))
        << "where the placing rule puts it";
}

TEST_F(ChatControllerTest, AccessSwitchTickedSaysWhyAndUnticks)
{
    SetSetting(*db, "inet", "1");
    start();
    chatOpen()->click();
    EXPECT_EQ(fake.prompts.messages, QStringList{kInternetRestrictedMessage});
    EXPECT_FALSE(chatOpen()->isChecked());
    EXPECT_FALSE(chat().isVisible());
    EXPECT_FALSE(polling());
}

TEST_F(ChatControllerTest, TickingShowsAndPollsUntickingHides)
{
    start();
    chatOpen()->click();
    EXPECT_TRUE(chat().isVisible());
    EXPECT_TRUE(polling());
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
    chatOpen()->click();
    EXPECT_FALSE(chat().isVisible());
    EXPECT_FALSE(polling());
}

TEST_F(ChatControllerTest, ClosingUnticksAndSavesAllButTheWidth)
{
    start();
    chatOpen()->click();
    chat().move(200, 150);
    chat().resize(700, 380);
    chat().close();
    EXPECT_FALSE(chatOpen()->isChecked());
    EXPECT_FALSE(polling());
    const ChatPlacement saved = LoadChatPlacement(*db);
    EXPECT_EQ(saved.top, 150);
    EXPECT_EQ(saved.left, 200);
    EXPECT_EQ(saved.height, 380);
    EXPECT_EQ(saved.width, 600) << "the width is never saved";
}

TEST_F(ChatControllerTest, TickedFirstItOpensWithTheSavedPlaceAndTheLaterLogin)
{
    SaveChatPlacement(*db, {140, 90, 430, 600, 0x1070C0});
    SetSetting(*db, "login", "");
    start();
    fake.prompts.textAnswers = {QStringLiteral("racer_3")};
    emit window->findChild<TopBar *>()->usernameLabel()->clicked(); // "Войти" before the chat was ever made
    chatOpen()->click();
    EXPECT_TRUE(chat().isVisible());
    EXPECT_TRUE(polling());
    EXPECT_EQ(chat().height(), 430);
    EXPECT_EQ(controller().service().identity().ownColour, 0x1070C0u);
    EXPECT_EQ(controller().service().identity().login, "racer_3");
    EXPECT_FALSE(child<QLineEdit>(&chat(), "Edit1")->isVisibleTo(&chat())) << "the login is known";
}

TEST_F(ChatControllerTest, RefusedTickMakesNoWindow)
{
    SetSetting(*db, "inet", "1");
    start();
    chatOpen()->click();
    EXPECT_FALSE(chatOpen()->isChecked());
    EXPECT_EQ(window->findChild<ChatWindow *>(), nullptr);
}

TEST_F(ChatControllerTest, EndingTheProgramSavesThePlace)
{
    start();
    chat().move(30, 40);
    window.reset();
    EXPECT_EQ(LoadChatPlacement(*db).top, 40);
    EXPECT_EQ(LoadChatPlacement(*db).left, 30);
}

} // namespace
