/*
 * Shows the chat: a read-only message view, a people list drawn by PeopleDelegate, and a bottom
 * row that swaps from the login entry to the message entry once the login is confirmed. Timer1
 * emits pollDue every 3 seconds while setPolling has it on; Timer2 hides a hint one second after
 * it is shown. An event filter on the two line edits checks login keys and turns Enter into
 * messageEntered. Outward signals carry the login, messages, colour choice and closing; the public
 * methods fill lines, people, hints and the server-trouble banner.
 */
#include "online/ChatWindow.h"

#include "app/ClickableLabel.h"
#include "app/Style.h"
#include "platform/CarsPack.h"

#include <QBitmap>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>

namespace tesmi {

namespace {

const QString kCaption = QStringLiteral("Chat");
const QString kLoginLabel = QStringLiteral("Введите Ваш логин (ТОЛЬКО ЛАТИНИЦА):");
const QString kMessagePlaceholder = QStringLiteral("Текст сообщения");
const QColor kLightYellow(0xff, 0xff, 0xe1);
constexpr int kHintWidth = 150;
constexpr int kBusyHintWidth = 350;
constexpr int kHintHeight = 16;
constexpr int kPeopleWidth = 150;
constexpr int kRowHeight = 16;
constexpr int kStarSpace = 17; // the moderator's star left of the login, and a gap
constexpr int kEndSpace = 3;
// However narrow the window, the message field shows this many characters.
constexpr int kMessageFieldChars = 24;
constexpr int kPollMs = 3000;
constexpr int kHintMs = 1000;

// QColor::fromRgb(QRgb) ignores the top byte, so 0xRRGGBB gives an opaque colour.
QColor colourOf(Rgb rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

void setBaseColour(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, colour);
    widget.setPalette(palette);
}

// The people list's rows: a moderator bold red with the star, a member bold
// black, a banned user grey. A login too long for the list ends in "…" rather
// than running off its edge or making the list scroll sideways.
class PeopleDelegate : public QStyledItemDelegate {
public:
    explicit PeopleDelegate(QObject *parent) : QStyledItemDelegate(parent), star_(moderatorStar()) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem background(option);
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget *view = option.widget;
        // Draws the background and selection with the text removed; the text is drawn below in the
        // group's style.
        view->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);

        const QString item = index.data().toString();
        const ChatGroup group = ChatItemGroup(item);
        QFont font = option.font;
        font.setBold(group != ChatGroup::Banned);
        painter->save();
        painter->setFont(font);
        painter->setPen(group == ChatGroup::Moderator ? QColor(0xff, 0, 0)
                        : group == ChatGroup::Banned  ? QColor(0x80, 0x80, 0x80)
                                                      : QColor(Qt::black));
        if (group == ChatGroup::Moderator)
            painter->drawPixmap(option.rect.left() + 2, option.rect.top() + 2, star_);
        // The text starts 17 pixels in, past the star, and stops 3 short of the right edge.
        const QRect text = option.rect.adjusted(kStarSpace, 0, -kEndSpace, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(item.trimmed(), Qt::ElideRight, text.width()));
        painter->restore();
    }

    // As wide as the list lets it be: the text is cut to the row, not the row to the text.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {kStarSpace + kEndSpace, kRowHeight};
    }

private:
    // Image1: 12 × 12, its bottom-left pixel's colour transparent.
    static QPixmap moderatorStar()
    {
        const QImage image = BuiltinPicture(QStringLiteral("moder")).toImage();
        if (image.isNull())
            return {};
        QPixmap star = QPixmap::fromImage(image);
        // The bottom-left pixel's colour becomes transparent throughout the picture.
        star.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1))));
        return star.scaled(12, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QPixmap star_;
};

QTextCharFormat formatOf(const ChatRun &run)
{
    QTextCharFormat format;
    format.setForeground(colourOf(run.colour));
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(run.underline);
    return format;
}

} // namespace

// label1_ to checkBox1_ and trouble_ are made without a parent; the layouts below reparent them to
// the window.
ChatWindow::ChatWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), chatik_(new QPlainTextEdit(this)), userlist_(new QListWidget(this)),
      label1_(new QLabel(kLoginLabel)), edit1_(new QLineEdit), button2_(new QPushButton(QStringLiteral("ОК"))),
      edit2_(new QLineEdit), button1_(new QPushButton(QStringLiteral("Отправить"))),
      colour_(new ClickableLabel(QStringLiteral("цвет ника"))),
      checkBox1_(new QCheckBox(QStringLiteral("Поверх всех окон"))), hint_(new QLabel(this)), trouble_(new QLabel)
{
    setObjectName(QStringLiteral("Chat"));
    setWindowTitle(kCaption);
    setMinimumHeight(200);

    chatik_->setObjectName(QStringLiteral("chatik"));
    chatik_->setReadOnly(true);
    // Past kChatLineLimit lines the oldest drop off the top.
    chatik_->setMaximumBlockCount(kChatLineLimit);
    // No undo history is kept for the appended chat.
    chatik_->document()->setUndoRedoEnabled(false);
    // Always shown, so the text width does not change as the chat fills.
    chatik_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBaseColour(*chatik_, kLightYellow);

    userlist_->setObjectName(QStringLiteral("Userlist"));
    userlist_->setFixedWidth(kPeopleWidth);
    userlist_->setItemDelegate(new PeopleDelegate(userlist_));
    // Rows take their size from one item, matching the delegate's constant size hint.
    userlist_->setUniformItemSizes(true);
    userlist_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clicking a person leaves focus where addressPerson puts it, in the message field.
    userlist_->setFocusPolicy(Qt::NoFocus);
    setBaseColour(*userlist_, kLightYellow);
    connect(userlist_, &QListWidget::itemClicked, this, &ChatWindow::addressPerson);

    hint_->setObjectName(QStringLiteral("hint"));
    // A sheet on this one small label only: a plain frame that draws on every side.
    hint_->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #808080; padding: 0 3px; }"));
    // A child outside the layout, placed by showHint over other widgets.
    hint_->hide();

    trouble_->setObjectName(QStringLiteral("serverTrouble"));
    trouble_->setWordWrap(true);
    DecoratePanel(*trouble_, {QColor(0xfd, 0xec, 0xea), QColor(0xe6, 0xb0, 0xaa), 4});
    SetTextLook(*trouble_, colours::kRecord);
    trouble_->setContentsMargins(6, 3, 6, 3);
    trouble_->hide();

    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox1_->setFocusPolicy(Qt::NoFocus);
    connect(checkBox1_, &QCheckBox::toggled, this, &ChatWindow::setStayOnTop);

    // The people and the stay-on-top box on the right, the messages and the
    // line to type in on the left.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    // The banner spans both columns above the view and the list, hidden until showServerTrouble
    // gets text.
    layout->addWidget(trouble_, 0, 0, 1, 2);
    layout->addWidget(chatik_, 1, 0);
    layout->addWidget(userlist_, 1, 1);
    layout->addWidget(buildBottomRow(), 2, 0);
    layout->addWidget(checkBox1_, 2, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(kPollMs);
    // Repeating; only setPolling starts or stops it.
    connect(&timer1_, &QTimer::timeout, this, &ChatWindow::pollDue);
    timer2_.setObjectName(QStringLiteral("Timer2"));
    timer2_.setInterval(kHintMs);
    // Each showHint restarts it, so the hint hides one second after the last one shown.
    timer2_.setSingleShot(true);
    connect(&timer2_, &QTimer::timeout, this, &ChatWindow::hideHint);
}

QWidget *ChatWindow::buildBottomRow()
{
    auto *row = new QWidget(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setMinimumWidth(100);
    // Typed keys are filtered one by one; this keeps pasted text to the same rule.
    edit1_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9_]{0,%1}").arg(kChatLoginMaxLength)), edit1_));
    // Key presses reach eventFilter before the field.
    edit1_->installEventFilter(this);
    button2_->setObjectName(QStringLiteral("Button2"));
    connect(button2_, &QPushButton::clicked, this, &ChatWindow::confirmLogin);

    edit2_->setObjectName(QStringLiteral("Edit2"));
    edit2_->setPlaceholderText(kMessagePlaceholder);
    // About 24 average-width characters in the field's own font.
    edit2_->setMinimumWidth(edit2_->fontMetrics().averageCharWidth() * kMessageFieldChars);
    edit2_->setMaxLength(kChatLineMaxLength);
    edit2_->installEventFilter(this);
    // The message row stays hidden until confirmLogin swaps out the login row.
    edit2_->hide();
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->hide();
    // The button sends like Enter but adds no space.
    connect(button1_, &QPushButton::clicked, this, [this] { emit messageEntered(edit2_->text()); });
    colour_->setObjectName(QStringLiteral("color"));
    colour_->setToolTip(QStringLiteral("поменять цвет"));
    // It wears the user's own nick colour, often near-black: the underline
    // is what tells it can be clicked.
    QFont linkFont = colour_->font();
    linkFont.setUnderline(true);
    colour_->setFont(linkFont);
    colour_->hide();
    connect(colour_, &ClickableLabel::clicked, this, &ChatWindow::chooseOwnColour);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(label1_);
    layout->addWidget(edit1_, 1);
    layout->addWidget(button2_);
    layout->addWidget(edit2_, 1);
    layout->addWidget(button1_);
    layout->addSpacing(4);
    layout->addWidget(colour_);
    return row;
}

int ChatWindow::lineCount() const
{
    // An empty document still holds one block, hence 0; otherwise each block is one line.
    return chatik_->document()->isEmpty() ? 0 : chatik_->document()->blockCount();
}

QString ChatWindow::lineAt(int index) const
{
    return chatik_->document()->findBlockByNumber(index).text();
}

void ChatWindow::appendLines(const QList<StyledChatLine> &lines)
{
    QTextCursor cursor(chatik_->document());
    cursor.movePosition(QTextCursor::End);
    // All lines go in as one edit block.
    cursor.beginEditBlock();
    for (const StyledChatLine &line : lines) {
        // No break before the first line of an empty view, so it does not open with a blank line.
        if (!chatik_->document()->isEmpty())
            cursor.insertBlock();
        for (const ChatRun &run : line.runs)
            cursor.insertText(line.text.mid(run.from, run.length), formatOf(run));
    }
    cursor.endEditBlock();
}

void ChatWindow::clearLines()
{
    chatik_->clear();
}

void ChatWindow::showEnd()
{
    if (!chatik_->hasFocus()) {
        chatik_->moveCursor(QTextCursor::End);
        // The caret's line alone may stay cut at the bottom edge.
        chatik_->verticalScrollBar()->setValue(chatik_->verticalScrollBar()->maximum());
        return;
    }
    // The user is reading: the caret moves, the view stays where it is.
    const int vertical = chatik_->verticalScrollBar()->value();
    const int horizontal = chatik_->horizontalScrollBar()->value();
    chatik_->moveCursor(QTextCursor::End);
    chatik_->verticalScrollBar()->setValue(vertical);
    chatik_->horizontalScrollBar()->setValue(horizontal);
}

void ChatWindow::showPeople(const QStringList &items)
{
    QStringList shown;
    for (int i = 0; i < userlist_->count(); ++i)
        shown.append(userlist_->item(i)->text());
    // An unchanged list is left alone, keeping its selection and scroll position.
    if (shown == items)
        return;
    userlist_->clear();
    userlist_->addItems(items);
    // The whole login of a row that may end in "…".
    for (int i = 0; i < userlist_->count(); ++i)
        userlist_->item(i)->setToolTip(items.at(i).trimmed());
}

void ChatWindow::showBusyHint()
{
    showHint(edit2_, kChatBusyHint, kBusyHintWidth);
}

void ChatWindow::showServerTrouble(const QString &why)
{
    trouble_->setText(why);
    // Empty text hides the banner.
    trouble_->setVisible(!why.isEmpty());
}

void ChatWindow::focusMessageField()
{
    edit2_->setFocus();
    // The caret goes after the text, nothing selected.
    edit2_->end(false);
}

void ChatWindow::clearMessageField()
{
    edit2_->clear();
}

void ChatWindow::returnMessage(const QString &text)
{
    // What Enter leaves behind is a space, not a new message.
    if (!edit2_->text().trimmed().isEmpty())
        return;
    edit2_->setText(text);
    edit2_->end(false);
}

void ChatWindow::setPolling(bool on)
{
    if (on)
        timer1_.start();
    else
        timer1_.stop();
}

void ChatWindow::enterLogin(const QString &login)
{
    edit1_->setText(login);
    // A login set by the program passes the same checks; if ConfirmChatLogin does not confirm it,
    // the login row stays.
    confirmLogin();
}

void ChatWindow::setOwnColour(Rgb colour)
{
    ownColour_ = colour;
    SetTextLook(*colour_, colourOf(colour));
}

void ChatWindow::setStayOnTop(bool on)
{
    // setChecked emits toggled, which calls this method again; that inner call sets the flag, and
    // the outer call then returns at the check below.
    checkBox1_->setChecked(on);
    if (on == bool(windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Re-shown only if it was visible, so a hidden window stays hidden.
    if (shown)
        show(); // changing the flags hides a window
}

void ChatWindow::confirmLogin()
{
    switch (ConfirmChatLogin(edit1_->text())) {
    case LoginConfirmation::Ignored:
        return;
    case LoginConfirmation::TooShort:
        showHint(edit1_, kLoginTooShortHint, kHintWidth);
        return;
    case LoginConfirmation::Confirmed:
        break;
    }
    // Confirmed: the login row hides and the message row, send button and colour link take its
    // place.
    label1_->hide();
    edit1_->hide();
    button2_->hide();
    edit2_->show();
    button1_->show();
    colour_->show();
    focusMessageField();
    emit loginConfirmed(edit1_->text());
}

void ChatWindow::hideHint()
{
    hint_->hide();
}

void ChatWindow::showHint(QWidget *at, const QString &text, int width)
{
    hint_->setText(text);
    hint_->ensurePolished();
    // At least the classic size, wider and taller where this font needs it.
    const QSize needed = hint_->sizeHint();
    // Covers the top-left of the field; its width is at least width, so a 180-pixel text in a 150
    // hint makes it 180.
    hint_->setGeometry(QRect(at->mapTo(this, QPoint(0, 0)),
                             QSize(std::max(width, needed.width()), std::max(kHintHeight, needed.height()))));
    hint_->raise();
    hint_->show();
    timer2_.start();
}

void ChatWindow::addressPerson(QListWidgetItem *item)
{
    edit2_->setText(AddressedText(item->text(), edit2_->text()));
    // The selection is cleared; only the text in the message field records the choice.
    userlist_->clearSelection();
    focusMessageField();
}

void ChatWindow::chooseOwnColour()
{
    const QColor chosen = QColorDialog::getColor(colourOf(ownColour_), this);
    // A cancelled dialog returns an invalid colour, and nothing is emitted.
    if (chosen.isValid())
        emit ownColourChosen(Rgb(chosen.rgb() & 0xFFFFFF));
}

bool ChatWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the two line edits are handled; everything else goes on as usual.
    if (event->type() == QEvent::KeyPress) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (watched == edit1_)
            return filterLoginKey(key);
        if (watched == edit2_)
            return filterMessageKey(key);
    }
    return QWidget::eventFilter(watched, event);
}

// True when the key is dropped.
bool ChatWindow::filterLoginKey(const QKeyEvent &key)
{
    // Enter confirms the login and never reaches the field.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        confirmLogin();
        return true;
    }
    // Backspace and keys with no text, such as arrows, go to the field unchecked; otherwise only
    // the text's first character is checked.
    if (key.key() == Qt::Key_Backspace || key.text().isEmpty())
        return false;
    switch (FilterLoginKey(edit1_->text(), key.text().front())) {
    case LoginKey::Accepted:
        return false;
    case LoginKey::TooLong:
        showHint(edit1_, kLoginTooLongHint, kHintWidth);
        return true;
    case LoginKey::Dropped:
        return true;
    }
    // Reached only by a value outside the three cases: the key is dropped.
    return true;
}

bool ChatWindow::filterMessageKey(const QKeyEvent &key)
{
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        // Returning true keeps the field from seeing Enter itself.
        emit messageEntered(edit2_->text());
        // The key itself goes on as a space: the next message starts with one.
        edit2_->insert(QStringLiteral(" "));
        return true;
    }
    if (key.key() == Qt::Key_Backspace && key.modifiers().testFlag(Qt::ControlModifier)) {
        // Ctrl+Backspace is replaced by DeleteLastWord on the whole text, with the caret put back
        // at the end.
        edit2_->setText(DeleteLastWord(edit2_->text()));
        edit2_->end(false);
        return true;
    }
    return false;
}

void ChatWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The controller unticks ChatOpen on this signal and saves the window's place.
    emit closed();
}

} // namespace tesmi
