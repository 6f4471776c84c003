#include "online/ChatController.h"

#include "app/MainWindow.h"
#include "app/Style.h"
#include "online/Chat.h"
#include "online/ChatService.h"
#include "online/ChatWindow.h"
#include "online/ServiceAccess.h"
#include "storage/Settings.h"

#include "GuiFixture.h"

#include <QCheckBox>
#include <QLineEdit>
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

TEST_F(ChatControllerTest, MadeAtStartUpWithItsPlaceColourAndLogin)
{
    SaveChatPlacement(*db, {120, 80, 420, 600, 0x1070C0});
    SetModeSettings(*db, QStringLiteral("_chat"), {{QStringLiteral("date"), QStringLiteral("640")}});
    start();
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

TEST_F(ChatControllerTest, EndingTheProgramSavesThePlace)
{
    start();
    chat().move(30, 40);
    window.reset();
    EXPECT_EQ(LoadChatPlacement(*db).top, 40);
    EXPECT_EQ(LoadChatPlacement(*db).left, 30);
}

} // namespace
