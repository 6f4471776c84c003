/*
 * Connects the ChatOpen check box to a chat window and its service, both made on first use in
 * makeWindow. Ticking the box opens the chat, unticking hides it, and closing the window unticks
 * the box and saves its place. Both window() and service() make the pair when service_ is null, so
 * callers may use either first.
 */
#include "online/ChatController.h"

#include "app/AppContext.h"
#include "online/Chat.h"
#include "online/ChatService.h"
#include "online/ChatWindow.h"
#include "online/ServiceAccess.h"
#include "storage/Database.h"

#include <QCheckBox>
#include <QScreen>

namespace tesmi {

ChatController::ChatController(AppContext &context, QCheckBox &chatOpen, QWidget *mainWindow)
    : QObject(mainWindow), context_(context), chatOpen_(chatOpen), mainWindow_(mainWindow)
{
    connect(&chatOpen_, &QCheckBox::toggled, this, &ChatController::ChatOpenClick);
}

ChatWindow &ChatController::window()
{
    if (!service_)
        makeWindow();
    return *window_;
}

ChatService &ChatController::service()
{
    if (!service_)
        makeWindow();
    return *service_;
}

void ChatController::makeWindow()
{
    // Parented to the main window but shown as its own top-level window.
    window_ = new ChatWindow(mainWindow_);
    service_ =
        new ChatService(context_.paths, context_.platform, context_.accessSwitch, context_.login, *window_, this);
    connect(window_, &ChatWindow::closed, this, &ChatController::windowClosed);
    connect(window_, &ChatWindow::pollDue, service_, &ChatService::PollChat);
    connect(window_, &ChatWindow::loginConfirmed, service_, &ChatService::setLogin);
    connect(window_, &ChatWindow::messageEntered, service_, &ChatService::PostChatMessage);
    // A new colour goes to both the window's label and the service's identity.
    connect(window_, &ChatWindow::ownColourChosen, this, [this](Rgb colour) {
        window_->setOwnColour(colour);
        service_->ChangeOwnColour(colour);
    });

    const ChatPlacement placement = LoadChatPlacement(context_.db);
    window_->move(placement.left, placement.top);
    window_->resize(placement.width, placement.height);
    window_->setOwnColour(placement.ownColour);
    service_->setOwnColour(placement.ownColour);
    // Polling waits until ChatOpenClick ticks on.
    window_->setPolling(false);
    // The login entry stays while the user has no login the chat can take.
    window_->enterLogin(context_.login);
    window_->setStayOnTop(true);
}

ChatController::~ChatController()
{
    // window_ is a QPointer: it is null if the window was already destroyed, and then nothing is
    // saved.
    if (window_)
        savePlacement();
}

void ChatController::ChatOpenClick(bool ticked)
{
    if (!ticked) {
        if (window_) {
            window_->setPolling(false);
            window_->hide();
        }
        return;
    }
    if (context_.accessSwitch.ticked()) {
        context_.platform.prompts.message(kInternetRestrictedMessage);
        // Unticking emits toggled(false), which runs this method again and hides the window if it
        // exists.
        chatOpen_.setChecked(false);
        return;
    }
    ChatWindow &chat = window();
    // A login given since start-up ("Войти", "Сменить логин") needs no entry here.
    if (!context_.login.isEmpty())
        chat.enterLogin(context_.login);
    placeBesideMainWindow();
    service_->ReadChat();
    window_->setPolling(true);
    window_->show();
}

void ChatController::placeBesideMainWindow()
{
    const QWidget &main = *window_->parentWidget();
    const QRect frame = window_->frameGeometry();
    const QRect place = ChatWindowPlace(main.screen()->availableGeometry(), main.frameGeometry(), frame);
    window_->move(place.topLeft());
    // resize sets the inner size, so it shrinks by the frame's excess: a 400 × 300 frame fitted
    // into 400 × 260 loses 40 pixels of height.
    if (place.size() != frame.size())
        window_->resize(window_->size() - (frame.size() - place.size()));
}

void ChatController::windowClosed()
{
    // Runs ChatOpenClick(false), which stops polling and hides the window.
    chatOpen_.setChecked(false);
    savePlacement();
}

void ChatController::savePlacement()
{
    ChatPlacement placement;
    placement.top = window_->y();
    placement.left = window_->x();
    placement.height = window_->height();
    placement.ownColour = service_->identity().ownColour;
    // A database error is swallowed, so closing and destruction never fail over it.
    try {
        SaveChatPlacement(context_.db, placement);
    } catch (const DatabaseError &) {
        // The window's place is a convenience; the exit's own save tells about
        // a file that cannot be written.
    }
}

} // namespace tesmi
