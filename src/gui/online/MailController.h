#pragma once

#include "online/ServiceRequests.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace tesmi {

struct AppContext;
class ClickableLabel;
class DonationWindow;
class MailService;
class MailWindow;

// The mail's and the donation's part in the main window: the "Почта" label and
// F2, the background refresh (Timer5) with the donation link's colour, the mail
// window with its two one-shot timers, and the donation window. The windows
// are made when first opened.
class MailController : public QObject {
    Q_OBJECT
public:
    // `raceActive` tells whether a countdown or a race is under way.
    MailController(AppContext &context, ClickableLabel &mailLabel, ClickableLabel &donationLink,
                   std::function<bool()> raceActive, QWidget *mainWindow);
    ~MailController() override;

    // At start-up: the first background refresh comes 5 seconds later.
    void start();
    // The label checks the profile's access switch first; F2 does not.
    void openFromLabel();
    void openFromKey();
    void openDonation();
    // The background timer's tick: the link's new colour and a refresh.
    void Timer5Timer();

    MailService &service() { return *service_; }
    // Made when first asked for.
    MailWindow &mailWindow();
    DonationWindow &donationWindow();

signals:
    // The label's caption changed: the top bar needs laying out anew.
    void labelChanged();
    void pointsCredited();

private:
    void openMail();
    void mailClosed();
    void showFolder(MailFolder folder);
    void connectMailWindow();
    void showUnreadCount();

    AppContext &context_;
    ClickableLabel &mailLabel_;
    ClickableLabel &donationLink_;
    std::function<bool()> raceActive_;
    QWidget *mainWindow_;
    MailService *service_;
    MailWindow *mail_ = nullptr;
    DonationWindow *donation_ = nullptr;
    // Children, so that tests find them by name.
    QTimer timer5_{this};
    QTimer timer1_{this}; // the mail window's refresh a second later
    QTimer timer2_{this}; // the mail window's donation credit a second later
};

} // namespace tesmi
