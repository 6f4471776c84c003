/*
 * Ties the main window's mail label, the F2 key and the donation link to a MailService and to the
 * mail and donation windows, which are made on first use. Timer5 first fires 5 seconds after
 * start, then every 10 seconds; each tick recolours the link and asks the service for a background
 * refresh. It is stopped while the mail window is open and restarted when that window closes. The
 * service's refreshSoon and creditSoon signals start one-shot timers that call RefreshMail and
 * DonationCredit a second later. Results come back through signals: refreshed updates the label,
 * listings and letter events update the mail window, and noticeSent accepts the donation window.
 */
#include "online/MailController.h"

#include "app/AppContext.h"
#include "app/ClickableLabel.h"
#include "app/Style.h"
#include "online/Donation.h"
#include "online/DonationWindow.h"
#include "online/MailService.h"
#include "online/MailWindow.h"
#include "online/ServiceAccess.h"

#include <QDesktopServices>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

namespace tesmi {

namespace {
constexpr int kFirstRefreshMs = 5000;
constexpr int kRefreshMs = 10000;
constexpr int kMailWindowDelayMs = 1000;
} // namespace

MailController::MailController(AppContext &context, ClickableLabel &mailLabel, ClickableLabel &donationLink,
                               std::function<bool()> raceActive, QWidget *mainWindow)
    : QObject(mainWindow), context_(context), mailLabel_(mailLabel), donationLink_(donationLink),
      raceActive_(std::move(raceActive)), mainWindow_(mainWindow),
      service_(new MailService(context.db, context.paths, context.platform, context.accessSwitch, context.login,
                               raceActive_, this))
{
    timer5_.setObjectName(QStringLiteral("Timer5"));
    timer1_.setObjectName(QStringLiteral("mailTimer1"));
    timer2_.setObjectName(QStringLiteral("mailTimer2"));
    connect(&mailLabel_, &ClickableLabel::clicked, this, &MailController::openFromLabel);
    // The shortcut belongs to the main window, so F2 works only while that window is active.
    // Unlike the label, it skips the access-switch check.
    new QShortcut(QKeySequence(Qt::Key_F2), mainWindow, this, &MailController::openFromKey);
    connect(&donationLink_, &ClickableLabel::clicked, this, &MailController::openDonation);
    connect(&timer5_, &QTimer::timeout, this, &MailController::Timer5Timer);
    // start() with no argument reuses this one-second interval. A second request that arrives
    // within the second restarts the countdown, so several requests give only one call.
    for (QTimer *timer : {&timer1_, &timer2_}) {
        timer->setSingleShot(true);
        timer->setInterval(kMailWindowDelayMs);
    }
    connect(&timer1_, &QTimer::timeout, service_, &MailService::RefreshMail);
    connect(&timer2_, &QTimer::timeout, service_, &MailService::DonationCredit);
    connect(service_, &MailService::refreshSoon, &timer1_, qOverload<>(&QTimer::start));
    connect(service_, &MailService::creditSoon, &timer2_, qOverload<>(&QTimer::start));
    connect(service_, &MailService::refreshed, this, &MailController::showUnreadCount);
    connect(service_, &MailService::donationCredited, this, &MailController::pointsCredited);
}

MailController::~MailController() = default;

void MailController::start()
{
    timer5_.start(kFirstRefreshMs);
}

void MailController::Timer5Timer()
{
    // Changing the interval of a running QTimer restarts it, so from here on ticks come every 10
    // seconds. mailClosed's plain start() reuses whichever interval is current, which is still 5
    // seconds if the mail was opened before the first tick.
    timer5_.setInterval(kRefreshMs);
    // The mask keeps only the red, green and blue bytes of the bar colour, dropping its alpha,
    // before it goes to DonationLinkColour together with the random source.
    SetTextLook(donationLink_,
                QColor::fromRgb(DonationLinkColour(context_.platform.random, colours::kBar.rgb() & 0xffffff)));
    service_->BackgroundRefresh();
}

void MailController::showUnreadCount()
{
    const QString caption = MailLabelText(service_->NewMailCount());
    // Skipping an unchanged caption avoids emitting labelChanged, and so relaying out the top bar,
    // on every background tick.
    if (caption == mailLabel_.text())
        return;
    mailLabel_.setText(caption);
    emit labelChanged();
}

void MailController::openFromLabel()
{
    if (context_.accessSwitch.ticked()) {
        context_.platform.prompts.message(kInternetRestrictedMessage);
        return;
    }
    openMail();
}

void MailController::openFromKey()
{
    openMail();
}

void MailController::openMail()
{
    // As the program's other windows, the mail waits for the end of a race.
    if (raceActive_())
        return;
    // Background refreshes pause while the window is open; mailClosed starts them again.
    timer5_.stop();
    MailWindow &window = mailWindow();
    // The letters of the last listing show at once; the new listing replaces them.
    showFolder(MailFolder::Inbox);
    showFolder(MailFolder::Sent);
    window.clearCompose();
    window.selectFolder(MailFolder::Inbox);
    // The refresh is requested before exec, because exec runs a local event loop until the window
    // closes, and the service's signals are handled inside that loop.
    service_->RefreshMail();
    window.exec();
}

void MailController::mailClosed()
{
    // Emptying both folders drops their labels while the window is hidden; openMail fills them
    // again from the service's stored listing.
    for (MailFolder folder : {MailFolder::Inbox, MailFolder::Sent})
        mail_->showLetters(folder, {});
    mail_->closeLetter();
    service_->CloseLetter();
    service_->RemoveReplyFiles();
    timer5_.start();
    emit labelChanged();
}

void MailController::showFolder(MailFolder folder)
{
    mail_->showLetters(folder, service_->letters(folder));
    mail_->setFolderCaption(folder, service_->caption(folder));
}

MailWindow &MailController::mailWindow()
{
    // connectMailWindow runs only when the window is created, so each signal is connected exactly
    // once.
    if (!mail_) {
        mail_ = new MailWindow(context_.cars, mainWindow_);
        connectMailWindow();
    }
    return *mail_;
}

void MailController::connectMailWindow()
{
    MailService *service = service_;
    MailWindow *window = mail_;
    connect(window, &QDialog::finished, this, &MailController::mailClosed);
    connect(window, &MailWindow::openClicked, service, &MailService::OpenMail);
    connect(window, &MailWindow::deleteClicked, service, &MailService::DeleteMail);
    connect(window, &MailWindow::viewDeleteClicked, service, &MailService::DeleteOpenMail);
    connect(window, &MailWindow::replyClicked, this, [service, window](MailFolder folder, int index) {
        // A click whose index lies past the service's current listing is ignored.
        if (index < service->letters(folder).size()) {
            const MailLetter &letter = service->letters(folder).at(index);
            window->startLetter(letter.login, kReplyPrefix + letter.subject);
        }
    });
    connect(window, &MailWindow::viewReplyClicked, this, [service, window] {
        // With no open letter, nothing is started; the letter view is closed either way.
        if (const std::optional<MailLetter> &letter = service->openLetter())
            window->startLetter(letter->login, kReplyPrefix + letter->subject);
        service->CloseLetter();
        window->closeLetter();
    });
    connect(window, &MailWindow::backClicked, this, [service, window] {
        service->RefreshMail();
        service->CloseLetter();
        window->closeLetter();
    });
    connect(window, &MailWindow::sendClicked, this,
            [service, window] { service->SendMail(window->recipient(), window->subject(), window->letterText()); });
    connect(service, &MailService::folderListed, this, [this](MailFolder folder) {
        // Listings that arrive while the window is hidden make no labels; openMail shows them when
        // the window next opens.
        if (mail_->isVisible())
            showFolder(folder);
    });
    connect(service, &MailService::refreshStarted, window, [window] { window->setBusy(true); });
    connect(service, &MailService::refreshed, window, [window] { window->setBusy(false); });
    connect(service, &MailService::letterOpened, window,
            [service, window] { window->showLetter(service->openFolder(), *service->openLetter()); });
    connect(service, &MailService::letterClosed, window, &MailWindow::closeLetter);
    // After a letter is sent, the compose fields are emptied and the Sent folder is brought
    // forward.
    connect(service, &MailService::letterSent, window, [window] {
        window->clearCompose();
        window->selectFolder(MailFolder::Sent);
    });
}

void MailController::openDonation()
{
    if (raceActive_())
        return;
    DonationWindow &window = donationWindow();
    // prepare empties the digits field and places the window before each modal showing.
    window.prepare(mainWindow_->frameGeometry());
    window.exec();
}

DonationWindow &MailController::donationWindow()
{
    if (!donation_) {
        donation_ = new DonationWindow(context_.cars, mainWindow_);
        connect(donation_, &DonationWindow::pageClicked, this, [this] {
            // The address is read on every click; if no chat server is configured, the click opens
            // nothing.
            const ServerAddress chat = ReadServerAddress(context_.paths, ServerKind::Chat);
            if (chat.configured())
                QDesktopServices::openUrl(QUrl::fromEncoded(chat.url(kDonationPagePath)));
        });
        connect(donation_, &DonationWindow::doneClicked, this,
                [this] { service_->SendDonationNotice(donation_->digits()); });
        connect(donation_, &DonationWindow::declineClicked, this, [this] {
            context_.platform.prompts.message(kDonationDeclinedMessage);
            donation_->reject();
        });
        // A sent notice closes the dialog as accepted. Declining rejects it, and either way
        // finished removes the reply files.
        connect(service_, &MailService::noticeSent, donation_, &QDialog::accept);
        connect(donation_, &QDialog::finished, service_, &MailService::RemoveReplyFiles);
    }
    return *donation_;
}

} // namespace tesmi
