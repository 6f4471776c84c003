#pragma once

#include "online/ChatWindow.h"

#include <QObject>
#include <QPointer>

class QCheckBox;
class QWidget;

namespace tesmi {

struct AppContext;
class ChatService;

// The chat's part in the main window: the bottom bar's switch ChatOpen and the
// chat window, made when the switch is first ticked and shown while it is.
class ChatController : public QObject {
    Q_OBJECT
public:
    ChatController(AppContext &context, QCheckBox &chatOpen, QWidget *mainWindow);
    // Saves the window's place, as closing it does.
    ~ChatController() override;

    // The window and its service are made together when first asked for.
    ChatWindow &window();
    ChatService &service();

private:
    // With its place, own colour and login from the file and the program.
    void makeWindow();
    // Ticking checks the profile's access switch, reads the chat and starts
    // polling; unticking stops polling and hides the window.
    void ChatOpenClick(bool ticked);
    void windowClosed();
    // Beside the main window and wholly on its screen, unless it was left so.
    void placeBesideMainWindow();
    void savePlacement();

    AppContext &context_;
    QCheckBox &chatOpen_;
    QWidget *mainWindow_;
    QPointer<ChatWindow> window_;
    ChatService *service_ = nullptr;
};

} // namespace tesmi
