/*
 * Builds the mail dialog: a tab widget with the inbox view, the sent view and a compose tab, and a
 * letter view laid over the whole window. Clicks from the two folder views are sent on with their
 * folder added, and the buttons of the letter view and the compose tab go straight to the window's
 * own signals, so the dialog only draws what it is given and reports clicks. The letter view is a
 * child of the dialog, not of the tabs; showLetter and resizeEvent keep it at the dialog's full
 * rect, and closeLetter hides it. The envelope pictures are built before the folder views, which
 * keep a reference to them.
 */
#include "online/MailWindow.h"

#include "app/Style.h"
#include "online/ServiceConventions.h"
#include "platform/CarsPack.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tesmi {

namespace {

const QString kCaption = QStringLiteral("Почтовый ящик");
constexpr int kIconSize = 32;
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kNavy(0x00, 0x00, 0x80);

// Tab indices in the order the constructor adds the tabs; setFolderCaption, selectFolder and
// startLetter depend on that order.
enum Tab { InboxTab, SentTab, ComposeTab };

// A missing picture is returned null as it is; any other is fitted into 32 × 32 keeping its
// proportions, so a 64 × 48 picture becomes 32 × 24.
QPixmap envelope(const CarsPack &cars, const QString &name)
{
    const QPixmap picture = cars.picture(name);
    return picture.isNull() ? picture
                            : picture.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// The three envelopes fill EnvelopePictures in its field order (read, unread, sent) and exist
// before the folder views take a reference to envelopes_. The views are made without a parent;
// addTab below hands them to the tab widget.
MailWindow::MailWindow(const CarsPack &cars, QWidget *parent)
    : QDialog(parent), envelopes_{envelope(cars, QStringLiteral("mail_read")),
                                  envelope(cars, QStringLiteral("mail_unread")),
                                  envelope(cars, QStringLiteral("mail_sent"))},
      tabs_(new QTabWidget(this)), inbox_(new MailFolderView(MailFolder::Inbox, envelopes_)),
      outbox_(new MailFolderView(MailFolder::Sent, envelopes_))
{
    setObjectName(QStringLiteral("mailform"));
    setWindowTitle(kCaption);
    setModal(true);
    resize(720, 480);
    setMinimumSize(480, 360);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    // FolderCaption is given 1 here; setFolderCaption later replaces the text of these two tabs.
    tabs_->addTab(inbox_, FolderCaption(MailFolder::Inbox, 1));
    tabs_->addTab(outbox_, FolderCaption(MailFolder::Sent, 1));
    tabs_->addTab(makeComposeTab(), QStringLiteral("Написать письмо"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(tabs_);
    // Each view's index-only signals become the window's signals with the folder added; the folder
    // is worked out once per view and captured by value.
    for (MailFolderView *view : {inbox_, outbox_}) {
        const MailFolder folder = view == inbox_ ? MailFolder::Inbox : MailFolder::Sent;
        connect(view, &MailFolderView::openClicked, this,
                [this, folder](int index) { emit openClicked(folder, index); });
        connect(view, &MailFolderView::replyClicked, this,
                [this, folder](int index) { emit replyClicked(folder, index); });
        connect(view, &MailFolderView::deleteClicked, this,
                [this, folder](int index) { emit deleteClicked(folder, index); });
    }
    // Only a tab the user picks empties the compose fields, not one the program selects.
    connect(tabs_, &QTabWidget::tabBarClicked, this, [this](int index) {
        // Comparing with currentIndex lets a click on the tab already shown keep the fields.
        // Because startLetter selects the compose tab from code, its recipient and subject are not
        // wiped.
        if (index != tabs_->currentIndex())
            clearCompose();
    });
    // The letter view is made after the tabs and stays hidden until showLetter.
    makeLetterView();
}

// The fields are kept in members so that startLetter, clearCompose and the getters can reach them;
// the send button only forwards its click.
QWidget *MailWindow::makeComposeTab()
{
    auto *tab = new QWidget;
    recipient_ = new QLineEdit(tab);
    recipient_->setObjectName(QStringLiteral("esendlogin"));
    subject_ = new QLineEdit(tab);
    subject_->setObjectName(QStringLiteral("esendtheme"));
    text_ = new QPlainTextEdit(tab);
    text_->setObjectName(QStringLiteral("sendtext"));
    auto *send = new QPushButton(QStringLiteral("Отправить"), tab);
    send->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button, Enter in either line edit sends; inside the plain text edit Enter
    // still makes a new line.
    send->setDefault(true);
    connect(send, &QPushButton::clicked, this, &MailWindow::sendClicked);
    auto *layout = new QGridLayout(tab);
    // Each caption names its field, for screen readers too.
    int row = 0;
    // row is captured by reference and advanced after each field, so the three fields take rows 0,
    // 1 and 2 and the send button row 3.
    const auto addField = [&](const QString &caption, QWidget *field, Qt::Alignment captionAlignment) {
        auto *label = new QLabel(caption, tab);
        label->setBuddy(field);
        layout->addWidget(label, row, 0, captionAlignment);
        layout->addWidget(field, row++, 1);
    };
    addField(QStringLiteral("Логин получателя:"), recipient_, {});
    addField(QStringLiteral("Заголовок письма:"), subject_, {});
    // The text caption sits at the top of its tall field instead of its middle.
    addField(QStringLiteral("Текст письма:"), text_, Qt::AlignTop);
    layout->addWidget(send, row, 1, Qt::AlignRight);
    return tab;
}

// The panel belongs to the dialog itself, outside the tab widget, so that once shown and raised it
// covers the tabs entirely.
void MailWindow::makeLetterView()
{
    view_ = new QWidget(this);
    view_->setObjectName(QStringLiteral("RzPanel1"));
    SetBackground(*view_, Qt::white);
    viewTime_ = new QLabel(view_);
    viewTime_->setObjectName(QStringLiteral("lbltimemail"));
    SetTextLook(*viewTime_, kGrey);
    viewFrom_ = new QLabel(view_);
    viewFrom_->setObjectName(QStringLiteral("lblfrommail"));
    viewSubject_ = new QLabel(view_);
    viewSubject_->setObjectName(QStringLiteral("lblthememail"));
    viewSubject_->setAlignment(Qt::AlignCenter);
    viewSubject_->setWordWrap(true);
    SetTextLook(*viewSubject_, kNavy, 18, true);
    // Plain text keeps a login or subject that looks like markup from being drawn as rich text.
    for (QLabel *label : {viewTime_, viewFrom_, viewSubject_})
        label->setTextFormat(Qt::PlainText);
    viewText_ = new QPlainTextEdit(view_);
    viewText_->setObjectName(QStringLiteral("textmailopen"));
    viewText_->setReadOnly(true);
    viewText_->setFrameShape(QFrame::NoFrame);
    // A letter reads top to bottom; even a word longer than the line wraps.
    viewText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewText_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Each button is connected straight to a signal of this window, so a click is only forwarded.
    const auto button = [&](const char *name, const QString &caption, void (MailWindow::*clicked)()) {
        auto *b = new QPushButton(caption, view_);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, clicked);
        buttons->addWidget(b);
    };
    button("BitBtn2", QStringLiteral("Ответить"), &MailWindow::viewReplyClicked);
    button("BitBtn3", QStringLiteral("Удалить"), &MailWindow::viewDeleteClicked);
    button("BitBtn4", QStringLiteral("Назад"), &MailWindow::backClicked);
    auto *layout = new QVBoxLayout(view_);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(viewTime_);
    layout->addWidget(viewFrom_);
    layout->addSpacing(8);
    layout->addWidget(viewSubject_);
    layout->addSpacing(8);
    layout->addWidget(viewText_, 1);
    layout->addLayout(buttons);
    view_->hide();
}

// Any folder other than Inbox maps to the sent view; setFolderCaption and selectFolder choose
// their tab the same way.
MailFolderView *MailWindow::folderView(MailFolder folder) const
{
    return folder == MailFolder::Inbox ? inbox_ : outbox_;
}

void MailWindow::showLetters(MailFolder folder, const QList<MailLetter> &letters)
{
    folderView(folder)->showLetters(letters);
}

void MailWindow::setFolderCaption(MailFolder folder, const QString &caption)
{
    tabs_->setTabText(folder == MailFolder::Inbox ? InboxTab : SentTab, caption);
}

void MailWindow::selectFolder(MailFolder folder)
{
    tabs_->setCurrentIndex(folder == MailFolder::Inbox ? InboxTab : SentTab);
}

void MailWindow::showLetter(MailFolder folder, const MailLetter &letter)
{
    viewTime_->setText(QStringLiteral("Дата получения: ") + ServerTimeText(letter.time));
    // A received letter's login is its sender, a sent letter's its recipient.
    viewFrom_->setText((folder == MailFolder::Inbox ? QStringLiteral("Отправитель: ") : QStringLiteral("Получатель: "))
                       + letter.login);
    viewSubject_->setText(letter.subject);
    viewText_->setPlainText(letter.text);
    // The view takes the dialog's whole rect and is raised above the tab widget.
    view_->setGeometry(rect());
    view_->show();
    view_->raise();
}

// The labels and text are cleared as well as hidden, so no earlier letter stays in the widgets.
void MailWindow::closeLetter()
{
    viewTime_->clear();
    viewFrom_->clear();
    viewSubject_->clear();
    viewText_->clear();
    view_->hide();
}

bool MailWindow::letterOpen() const
{
    // isHidden tells whether the view was shown even while the dialog itself is off screen, where
    // isVisible would be false.
    return !view_->isHidden();
}

void MailWindow::startLetter(const QString &recipient, const QString &subject)
{
    recipient_->setText(recipient);
    subject_->setText(subject);
    // Selecting the tab from code emits no tabBarClicked, so the recipient and subject just set
    // are kept.
    tabs_->setCurrentIndex(ComposeTab);
    // A reply is written next: the keys go into its text, not to the tab bar.
    text_->setFocus();
}

void MailWindow::clearCompose()
{
    recipient_->clear();
    subject_->clear();
    text_->clear();
}

QString MailWindow::recipient() const
{
    return recipient_->text();
}

QString MailWindow::subject() const
{
    return subject_->text();
}

QString MailWindow::letterText() const
{
    return text_->toPlainText();
}

void MailWindow::setBusy(bool busy)
{
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void MailWindow::resizeEvent(QResizeEvent *event)
{
    // The view follows the dialog even while hidden, so showing it later needs no resizing.
    QDialog::resizeEvent(event);
    view_->setGeometry(rect());
}

} // namespace tesmi
