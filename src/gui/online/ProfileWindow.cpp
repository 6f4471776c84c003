#include "online/ProfileWindow.h"

#include "app/AppContext.h"
#include "app/ClickableLabel.h"
#include "app/Style.h"
#include "online/FtpTransfer.h"
#include "online/Login.h"
#include "online/Profile.h"
#include "online/UserbarPanel.h"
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
    auto *place = new QWidget(parent);
    place->setFixedSize(size);
    for (QWidget *widget : widgets) {
        widget->setParent(place);
        widget->setGeometry(QRect(QPoint(), size));
    }
    return place;
}

} // namespace

ProfileWindow::ProfileWindow(AppContext &context, QWidget *parent)
    : QDialog(parent), context_(context), login_(figure(this, QStringLiteral("prof_label"))),
      changeLogin_(new ClickableLabel(QStringLiteral("Сменить логин"), this)),
      races_(figure(this, QStringLiteral("sumprobeg"))), average_(figure(this, QStringLiteral("sumspeedl"))),
      rank_(figure(this, QStringLiteral("rangname"))), words_(new QPlainTextEdit(this)),
      accessSwitch_(new QCheckBox(QStringLiteral("Отключить программе доступ в Интернет"), this)),
      save_(new QPushButton(QStringLiteral("Сохранить"), this)), userbar_(new UserbarPanel), captured_(new QLabel),
      userbarButton_(new QPushButton(QStringLiteral("Сформировать ссылку на юзербар"))), link_(new QLineEdit)
{
    setObjectName(QStringLiteral("Tprofile"));
    setWindowTitle(QStringLiteral("Профиль"));
    setModal(true);

    changeLogin_->setObjectName(QStringLiteral("changeLogin"));
    changeLogin_->setLinkColours(colours::kLink, colours::kHover);
    words_->setObjectName(QStringLiteral("AZmemo"));
    words_->setLineWrapMode(QPlainTextEdit::NoWrap);
    words_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    words_->setFixedHeight(110);
    words_->setPlainText(LoadAutoReplaceWords(context_.db).join(u'\n'));
    accessSwitch_->setObjectName(QStringLiteral("CheckBox1"));
    accessSwitch_->setChecked(context_.accessSwitch.ticked());
    save_->setObjectName(QStringLiteral("Button1"));
    save_->setDefault(false);
    save_->setAutoDefault(false);
    captured_->setObjectName(QStringLiteral("Image3"));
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
    layout->addWidget(
        stacked(this, {UserbarPanel::kSize.width(), userbarButton_->sizeHint().height()}, {userbarButton_, link_}));
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The switch takes effect at the click, saved or not.
    connect(accessSwitch_, &QCheckBox::toggled, this, [this](bool ticked) { context_.accessSwitch.setTicked(ticked); });
    connect(save_, &QPushButton::clicked, this, &ProfileWindow::SaveProfileSettings);
    connect(userbarButton_, &QPushButton::clicked, this, &ProfileWindow::MakeUserbar);
    connect(changeLogin_, &ClickableLabel::clicked, this, &ProfileWindow::changeLogin);

    const FtpAccount account = ReadFtpAccount(context_.paths, kUserbarFtpAccount);
    if (account.configured()) {
        transfer_ = new FtpTransfer(account, 30, this);
        connect(transfer_, &FtpTransfer::uploaded, this, &ProfileWindow::userbarUploaded);
    }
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
    link_->hide();
    captured_->hide();
    userbarButton_->show();
    accessSwitch_->setChecked(context_.accessSwitch.ticked());
    const ProfileTotals totals = tesmi::ShowProfileTotals(context_.db);
    showLogin(UserLogin(context_.db));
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
        tesmi::SaveProfileSettings(context_.db, context_.accessSwitch, WordLines(words_->toPlainText()));
    } catch (const std::exception &failure) {
        context_.platform.prompts.message(FailureMessage(failure));
        return;
    }
    accept();
}

void ProfileWindow::changeLogin()
{
    const std::optional<QString> login = AskForLogin(context_.db, context_.platform.prompts);
    if (!login)
        return;
    showLogin(*login);
    emit loginChanged(*login);
}

void ProfileWindow::MakeUserbar()
{
    if (transfer_ && transfer_->busy())
        return; // the picture of the last click is still on its way
    if (!transfer_) {
        failUserbar();
        return;
    }
    userbarButton_->hide();
    const QImage picture = userbar_->capture();
    captured_->setPixmap(QPixmap::fromImage(picture));
    captured_->show();
    const QString name = UserbarFileName(UserLogin(context_.db));
    uploading_ = ReplyFilePath(context_.paths, name);
    if (!picture.save(uploading_, "PNG")) {
        QFile::remove(uploading_);
        failUserbar();
        return;
    }
    link_->setText(kUserbarWaitText);
    link_->show();
    transfer_->startUpload(uploading_, name);
}

void ProfileWindow::userbarUploaded(const QString &error)
{
    QFile::remove(uploading_);
    uploading_.clear();
    if (!error.isEmpty()) {
        failUserbar();
        return;
    }
    link_->setText(UserbarLink(ReadServerAddress(context_.paths, ServerKind::Chat), UserLogin(context_.db)));
    link_->setFocus();
    link_->selectAll();
}

void ProfileWindow::failUserbar()
{
    context_.platform.prompts.message(kUserbarFailedMessage);
    link_->hide();
    captured_->hide();
    userbarButton_->show();
}

} // namespace tesmi
