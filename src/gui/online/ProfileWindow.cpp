/*
 * Builds the profile dialog and runs its jobs: showing the totals, saving the auto-replace words,
 * changing the login with a check on the server, pasting a login key, and making and uploading the
 * userbar picture. exec recomputes every figure through ShowProfileTotals and puts the userbar
 * area back to its button first. The key check and the upload run asynchronously: LoginKeyCheck
 * calls back with a KeyCheck outcome, and UserbarUpload signals uploaded, after which the picture
 * file is removed. The internet switch is written to the context at each toggle, apart from Save.
 */
#include "online/ProfileWindow.h"

#include "app/AppContext.h"
#include "app/ClickableLabel.h"
#include "app/Style.h"
#include "online/Login.h"
#include "online/LoginKey.h"
#include "online/Profile.h"
#include "online/ServerRefusal.h"
#include "online/ServiceAccess.h"
#include "online/UserbarPanel.h"
#include "online/UserbarUpload.h"
#include "platform/Prompts.h"
#include "race/AutoReplace.h"
#include "storage/Database.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tesmi {

namespace {

constexpr int kMargin = 20;

// A bold value label in the heading colour, filled later by ShowProfileTotals or showLogin.
QLabel *figure(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    SetTextLook(*label, colours::kHeading, 0, true);
    return label;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    SetTextLook(*label, colours::kMuted);
    return label;
}

// Two widgets that take turns in one place.
QWidget *stacked(QWidget *parent, QSize size, std::initializer_list<QWidget *> widgets)
{
    // The place keeps a fixed size and each widget covers all of it from its origin; which one
    // shows is left to hide and show calls.
    auto *place = new QWidget(parent);
    place->setFixedSize(size);
    for (QWidget *widget : widgets) {
        widget->setParent(place);
        widget->setGeometry(QRect(QPoint(), size));
    }
    return place;
}

} // namespace

// userbar_, captured_, userbarButton_ and link_ are made without a parent; the stacked places
// below take them over.
ProfileWindow::ProfileWindow(AppContext &context, QWidget *parent)
    : QDialog(parent), context_(context), login_(figure(this, QStringLiteral("prof_label"))),
      changeLogin_(new ClickableLabel(QStringLiteral("Сменить логин"), this)), key_(new QLineEdit(this)),
      keyButton_(new QPushButton(QStringLiteral("Сохранить ключ"), this)),
      keyCheck_(new LoginKeyCheck(context.paths, this)), races_(figure(this, QStringLiteral("sumprobeg"))),
      average_(figure(this, QStringLiteral("sumspeedl"))), rank_(figure(this, QStringLiteral("rangname"))),
      words_(new QPlainTextEdit(this)),
      accessSwitch_(new QCheckBox(QStringLiteral("Отключить программе доступ в Интернет"), this)),
      save_(new QPushButton(QStringLiteral("Сохранить"), this)), userbar_(new UserbarPanel), captured_(new QLabel),
      userbarButton_(new QPushButton(QStringLiteral("Сформировать ссылку на юзербар"))), link_(new QLineEdit),
      upload_(new UserbarUpload(context.paths, this))
{
    setObjectName(QStringLiteral("Tprofile"));
    setWindowTitle(QStringLiteral("Профиль"));
    setModal(true);

    changeLogin_->setObjectName(QStringLiteral("changeLogin"));
    changeLogin_->setLinkColours(colours::kLink, colours::kHover);
    key_->setObjectName(QStringLiteral("loginKey"));
    key_->setPlaceholderText(kLoginKeyPlaceholder);
    // Wide enough for 36 zero characters of the field's own font.
    key_->setMinimumWidth(key_->fontMetrics().horizontalAdvance(QString(36, u'0')));
    keyButton_->setObjectName(QStringLiteral("saveKey"));
    // This button, like the others below, never turns into the dialog's default, so Enter in a
    // field presses none of them.
    keyButton_->setAutoDefault(false);
    words_->setObjectName(QStringLiteral("AZmemo"));
    words_->setLineWrapMode(QPlainTextEdit::NoWrap);
    words_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    words_->setFixedHeight(110);
    // The stored words one per line; SaveProfileSettings splits them back with WordLines.
    words_->setPlainText(LoadAutoReplaceWords(context_.db).join(u'\n'));
    accessSwitch_->setObjectName(QStringLiteral("CheckBox1"));
    accessSwitch_->setChecked(context_.accessSwitch.ticked());
    save_->setObjectName(QStringLiteral("Button1"));
    save_->setDefault(false);
    save_->setAutoDefault(false);
    captured_->setObjectName(QStringLiteral("Image3"));
    // The captured picture and the link field appear only once MakeUserbar starts an upload.
    captured_->hide();
    userbarButton_->setObjectName(QStringLiteral("SpeedButton1"));
    userbarButton_->setAutoDefault(false);
    link_->setObjectName(QStringLiteral("Edit1"));
    link_->setReadOnly(true);
    link_->hide();

    auto *loginRow = new QHBoxLayout;
    loginRow->addWidget(login_);
    loginRow->addSpacing(12);
    loginRow->addWidget(changeLogin_);
    loginRow->addStretch();
    auto *totals = new QFormLayout;
    totals->setHorizontalSpacing(10);
    totals->addRow(caption(QStringLiteral("Профиль пользователя:"), this), loginRow);
    auto *keyRow = new QHBoxLayout;
    keyRow->setSpacing(6);
    keyRow->addWidget(key_);
    keyRow->addWidget(keyButton_);
    keyRow->addStretch();
    totals->addRow(caption(QStringLiteral("Ключ входа:"), this), keyRow);
    totals->addRow(QString(), caption(kLoginKeyHint, this));
    totals->addRow(caption(QStringLiteral("Общий пробег:"), this), races_);
    totals->addRow(caption(QStringLiteral("Общая средняя скорость: "), this), average_);
    totals->addRow(caption(QStringLiteral("Средний общий ранг: "), this), rank_);

    auto *userbarHeading = new QLabel(QStringLiteral("Юзербар"), this);
    SetTextLook(*userbarHeading, colours::kHeading, 0, true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, 14);
    layout->setSpacing(8);
    layout->addLayout(totals);
    layout->addSpacing(6);
    layout->addWidget(caption(QStringLiteral("Выделяемые слова автозамены:"), this));
    layout->addWidget(words_);
    layout->addWidget(accessSwitch_);
    layout->addSpacing(6);
    layout->addWidget(userbarHeading);
    // The captured picture (Image3) lies over the panel it was taken from.
    layout->addWidget(stacked(this, UserbarPanel::kSize, {userbar_, captured_}));
    // The userbar button and the link field share one place, as wide as the userbar and as tall as
    // the button.
    layout->addWidget(
        stacked(this, {UserbarPanel::kSize.width(), userbarButton_->sizeHint().height()}, {userbarButton_, link_}));
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The switch takes effect at the click, saved or not.
    connect(accessSwitch_, &QCheckBox::toggled, this, [this](bool ticked) { context_.accessSwitch.setTicked(ticked); });
    connect(save_, &QPushButton::clicked, this, &ProfileWindow::SaveProfileSettings);
    connect(userbarButton_, &QPushButton::clicked, this, &ProfileWindow::MakeUserbar);
    connect(changeLogin_, &ClickableLabel::clicked, this, &ProfileWindow::changeLogin);
    connect(keyButton_, &QPushButton::clicked, this, &ProfileWindow::applyKey);
    connect(upload_, &UserbarUpload::uploaded, this, &ProfileWindow::userbarUploaded);
}

ProfileWindow::~ProfileWindow() = default;

void ProfileWindow::setCarPicture(const QPixmap &car)
{
    userbar_->setCarPicture(car);
}

int ProfileWindow::exec()
{
    ShowProfileTotals();
    return QDialog::exec();
}

void ProfileWindow::ShowProfileTotals()
{
    // Whatever an earlier opening left shown, the userbar area starts again with its button.
    link_->hide();
    captured_->hide();
    userbarButton_->show();
    // The tick is read again from the context, which may have changed since the dialog was made.
    accessSwitch_->setChecked(context_.accessSwitch.ticked());
    // Qualified with tesmi:: so the free function is called, not this member of the same name.
    const ProfileTotals totals = tesmi::ShowProfileTotals(context_.db);
    showLogin(UserLogin(context_.db));
    showKey();
    races_->setText(totals.sumprobeg);
    average_->setText(totals.sumspeedl);
    rank_->setText(totals.rangname);
    userbar_->setSpeed(totals.regularBestSpeed);
}

void ProfileWindow::showLogin(const QString &login)
{
    login_->setText(login);
    userbar_->setLogin(login);
}

void ProfileWindow::SaveProfileSettings()
{
    try {
        // tesmi:: picks the free function over this member. On failure the message is shown and
        // the dialog stays open with its edits; only success closes it.
        tesmi::SaveProfileSettings(context_.db, context_.accessSwitch, WordLines(words_->toPlainText()));
    } catch (const std::exception &failure) {
        context_.platform.prompts.message(FailureMessage(failure));
        return;
    }
    accept();
}

void ProfileWindow::changeLogin()
{
    // The old login is remembered so it can be put back if the server refuses the new one.
    const QString old = UserLogin(context_.db);
    const std::optional<QString> login = AskForLogin(context_.db, context_.platform.prompts);
    if (!login)
        return;
    takeLogin(*login);
    // The new login becomes this key's on the server at once, or turns out taken.
    if (!InternetAllowed(context_.accessSwitch.ticked(), context_.platform.desktop))
        return;
    // readOrMake may create a key, which showKey then displays; an empty key leaves the new login
    // unchecked.
    const QByteArray key = LoginKeyStore(context_.paths).readOrMake();
    showKey();
    if (key.isEmpty())
        return;
    // The change is undone only when the server refused and the stored login is still the one
    // asked about, so a login chosen meanwhile is not overwritten.
    keyCheck_->start(*login, key, [this, old, login = *login](KeyCheck outcome) {
        if (outcome != KeyCheck::Refused || UserLogin(context_.db) != login)
            return;
        StoreLogin(context_.db, old);
        takeLogin(old);
        context_.platform.prompts.message(kLoginTakenMessage);
    });
}

void ProfileWindow::takeLogin(const QString &login)
{
    showLogin(login);
    emit loginChanged(login);
}

void ProfileWindow::showKey()
{
    // With no stored key the field is emptied.
    key_->setText(QString::fromLatin1(LoginKeyStore(context_.paths).read().value_or(QByteArray())));
}

// A pasted key is kept only once the server has taken it for the login.
void ProfileWindow::applyKey()
{
    Prompts &prompts = context_.platform.prompts;
    const std::optional<QByteArray> key = ParseLoginKey(key_->text());
    const QString login = UserLogin(context_.db);
    // Nothing happens while a check runs, or when the pasted key equals the stored one; a missing
    // stored key never counts as equal.
    if (keyCheck_->busy() || (key && key == LoginKeyStore(context_.paths).read()))
        return;
    if (!key)
        return prompts.message(kNotALoginKeyMessage);
    if (login.isEmpty())
        return prompts.message(kLoginKeyNeedsLoginMessage);
    if (!InternetAllowed(context_.accessSwitch.ticked(), context_.platform.desktop))
        return prompts.message(kInternetRestrictedMessage);
    // A check that cannot start gets the same unchecked message as an unclear outcome.
    if (!keyCheck_->start(login, *key,
                          [this, login, key = *key](KeyCheck outcome) { keyChecked(login, key, outcome); }))
        prompts.message(kLoginKeyUncheckedMessage);
}

void ProfileWindow::keyChecked(const QString &login, const QByteArray &key, KeyCheck outcome)
{
    Prompts &prompts = context_.platform.prompts;
    // The key is kept only when the server names this login its owner and the write succeeds; a
    // failed write falls through to the unchecked message.
    if (outcome == KeyCheck::Owner && LoginKeyStore(context_.paths).store(key)) {
        showKey();
        return prompts.message(kLoginKeyKeptMessage);
    }
    prompts.message(outcome == KeyCheck::Refused ? kLoginKeyRefusedMessage.arg(login) : kLoginKeyUncheckedMessage);
}

void ProfileWindow::MakeUserbar()
{
    if (upload_->busy())
        return; // the picture of the last click is still on its way
    if (!upload_->configured()) {
        failUserbar(kUserbarFailedMessage);
        return;
    }
    // The captured picture covers the live panel, so the picture uploaded is the one shown, and
    // the button gives way to the link field.
    userbarButton_->hide();
    const QImage picture = userbar_->capture();
    captured_->setPixmap(QPixmap::fromImage(picture));
    captured_->show();
    const QString login = UserLogin(context_.db);
    // The picture goes to a file named after the login; uploading_ holds that path until
    // userbarUploaded removes it.
    uploading_ = ReplyFilePath(context_.paths, UserbarFileName(login));
    // If the file can't be saved or the upload can't start, the file is removed at once and the
    // area returns to its button.
    if (!picture.save(uploading_, "PNG") || !upload_->start(login, uploading_)) {
        QFile::remove(uploading_);
        failUserbar(kUserbarFailedMessage);
        return;
    }
    link_->setText(kUserbarWaitText);
    link_->show();
}

void ProfileWindow::userbarUploaded(const QString &error)
{
    // The file is removed whatever the outcome.
    QFile::remove(uploading_);
    uploading_.clear();
    if (!error.isEmpty()) {
        // A refusal from the server is shown in its own words; any other error gets the general
        // message.
        failUserbar(IsServerRefusal(error) ? error : kUserbarFailedMessage);
        return;
    }
    // The link is built from the chat server address and the login, then focused and selected so
    // it can be copied.
    link_->setText(UserbarLink(ReadServerAddress(context_.paths, ServerKind::Chat), UserLogin(context_.db)));
    link_->setFocus();
    link_->selectAll();
}

// Puts the userbar area back to its button after showing why.
void ProfileWindow::failUserbar(const QString &why)
{
    context_.platform.prompts.message(why);
    link_->hide();
    captured_->hide();
    userbarButton_->show();
}

} // namespace tesmi
