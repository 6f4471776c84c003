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
// chat window, made once at start-up, once the user's login is known, and shown
// while the switch is ticked.
class ChatController : public QObject {
    Q_OBJECT
public:
    ChatController(AppContext &context, QCheckBox &chatOpen, QWidget *mainWindow);
    // Saves the window's place, as closing it does.
    ~ChatController() override;

    ChatWindow &window() { return *window_; }
    ChatService &service() { return *service_; }

private:
    // Ticking checks the profile's access switch, reads the chat and starts
    // polling; unticking stops polling and hides the window.
    void ChatOpenClick(bool ticked);
    void windowClosed();
    // Beside the main window and wholly on its screen, unless it was left so.
    void placeBesideMainWindow();
    void savePlacement();

    AppContext &context_;
    QCheckBox &chatOpen_;
    QPointer<ChatWindow> window_;
    ChatService *service_;
};

} // namespace tesmi
