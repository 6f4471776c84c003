/*
 * Shows one mail folder as rows of labels in a scroll area, making a row's labels only when that
 * row first comes into view. showLetters stores the listing and measures every row with
 * EntryGeometry to size the content widget, with no labels made yet. It then resets the made_
 * flags. makeVisibleEntries, run after a listing, on scrolling and on resizing, works out which
 * rows overlap the viewport and calls makeEntry for each one not yet made. Clicks on a row's icon,
 * subject, login or "Удалить" label are sent on as openClicked, replyClicked or deleteClicked with
 * the row's index. All rows share the fonts and palettes of one MailEntryLooks.
 */
#include "online/MailFolderView.h"

#include "app/ClickableLabel.h"
#include "app/Style.h"
#include "online/ServiceConventions.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace tesmi {

namespace {

constexpr int kEntryStep = 50;
constexpr int kPartHeight = 14;
constexpr int kIconSize = 32;
constexpr int kTextPixels = 11; // 8 points
constexpr int kSmallPixels = 8; // 6 points
const QColor kLoginColour(0x1f, 0x4f, 0xd0);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kRed(0xe0, 0x10, 0x10);

QFont sized(const QFont &base, int pixels, bool underline = false, bool bold = false)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setUnderline(underline);
    font.setBold(bold);
    return font;
}

QPalette textPalette(const QPalette &base, const QColor &colour)
{
    QPalette palette = base;
    palette.setColor(QPalette::WindowText, colour);
    return palette;
}

} // namespace

// The fonts and colours of the parts, shared by all of them.
struct MailEntryLooks {
    // The small fonts use an installed-family lookup instead of the box's font; the other fonts
    // and all palettes start from the box's own.
    explicit MailEntryLooks(const QWidget &box)
        : link(sized(box.font(), kTextPixels, true)), unreadSubject(sized(box.font(), kTextPixels, true, true)),
          preview(sized(box.font(), kTextPixels)),
          small(sized(QFont(InstalledFamily(QStringLiteral("Tahoma"))), kSmallPixels)),
          smallLink(sized(small, kSmallPixels, true)), blue(textPalette(box.palette(), kLoginColour)),
          grey(textPalette(box.palette(), kGrey)), red(textPalette(box.palette(), kRed)),
          black(textPalette(box.palette(), Qt::black))
    {
    }

    QFont link, unreadSubject, preview, small, smallLink;
    QPalette blue, grey, red, black;
};

namespace {

// Where an entry's parts stand, measured without making them.
struct EntryGeometry {
    EntryGeometry(const MailEntryLooks &looks, int k, const MailLetter &letter, const QString &timeText,
                  const QString &previewText, bool unread)
    {
        // Row k, counted from 1, is centred on y = 50k. For k = 1 the icon covers y 34 to 66 and
        // the subject line starts at y 50.
        const int top = kEntryStep * k;
        const auto width = [](const QFont &font, const QString &text) {
            // The extra pixel keeps the last glyph from being clipped by a label exactly as wide
            // as its advance.
            return QFontMetrics(font).horizontalAdvance(text) + 1;
        };
        icon = QRect(0, top - 16, kIconSize, kIconSize);
        login = QRect(40, top - 16, width(looks.link, letter.login), kPartHeight);
        // The login starts at x 40, so the time begins 10 pixels after the login's right edge. The
        // delete link follows the time 20 pixels further on.
        time = QRect(login.width() + 50, top - 13, width(looks.small, timeText), kPartHeight);
        remove = QRect(time.x() + time.width() + 20, top - 14, width(looks.smallLink, QStringLiteral("Удалить")),
                       kPartHeight);
        subject = QRect(40, top, width(unread ? looks.unreadSubject : looks.link, letter.subject), kPartHeight);
        // The preview starts right where the subject ends, both measured from x 40.
        preview = QRect(subject.width() + 40, top, width(looks.preview, previewText), kPartHeight);
    }

    // A row reaches as far right as the further of its two lines, which are the delete link and
    // the preview.
    int right() const { return std::max(remove.right(), preview.right()) + 1; }

    QRect icon, login, time, remove, subject, preview;
};

// A label of plain text: what comes from the server is never read as markup.
template <typename Label>
Label *part(QWidget *box, const QString &name, const QString &text, const QFont &font, const QPalette &palette,
            const QRect &geometry)
{
    auto *label = new Label(QString(), box);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setPalette(palette);
    label->setGeometry(geometry);
    label->show();
    return label;
}

} // namespace

MailFolderView::MailFolderView(MailFolder folder, const EnvelopePictures &pictures, QWidget *parent)
    : QScrollArea(parent), folder_(folder), pictures_(pictures), looks_(std::make_unique<MailEntryLooks>(*this))
{
    setObjectName(folder == MailFolder::Inbox ? QStringLiteral("inputbox") : QStringLiteral("outbox"));
    setFrameShape(QFrame::NoFrame);
    // The entries fill the box; scroll bars come only when they do not fit.
    setWidgetResizable(true);
    SetBackground(*viewport(), Qt::white);
    setWidget(new QWidget);
    // Each scroll step makes the labels of any rows that have newly come into view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MailFolderView::makeVisibleEntries);
}

MailFolderView::~MailFolderView() = default;

QString MailFolderView::partName(const char *inboxPrefix, const char *sentPrefix, int index) const
{
    // Names are counted from 1: index 0 in the Inbox gives, for example, "inputfrom1", and in Sent
    // "outfrom1".
    return QString::fromLatin1(folder_ == MailFolder::Inbox ? inboxPrefix : sentPrefix) + QString::number(index + 1);
}

void MailFolderView::showLetters(const QList<MailLetter> &letters)
{
    // The scroll position is kept, so a refreshed listing stays where the user left it.
    const int scrolled = verticalScrollBar()->value();
    letters_ = letters;
    made_ = QVector<bool>(letters.size(), false);
    const MailEntryLooks &looks = *looks_;
    int width = 0;
    // Every row is measured, including those never made, so the horizontal range fits the widest
    // one.
    for (int i = 0; i < letters.size(); ++i) {
        const MailLetter &letter = letters.at(i);
        width = std::max(width, EntryGeometry(looks, i + 1, letter, ServerTimeText(letter.time),
                                              LetterPreview(letter.text), letter.unread)
                                    .right());
    }
    auto *entries = new QWidget;
    SetBackground(*entries, Qt::white);
    // Example: 3 letters give a height of 150 + 30 = 180, below the bottom of row 3 at 166.
    entries->setMinimumSize(width + 10, kEntryStep * int(letters.size()) + 30);
    // setWidget deletes the previous content widget together with every label made on it, which is
    // why every made_ flag was reset to false above.
    setWidget(entries);
    verticalScrollBar()->setValue(scrolled);
    makeVisibleEntries();
}

void MailFolderView::makeVisibleEntries()
{
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // Entry k spans 50k - 16 to 50k + 16.
    const int first = std::max(1, (top - 16) / kEntryStep);
    const int last = std::min(int(letters_.size()), (bottom + 16) / kEntryStep + 1);
    for (int k = first; k <= last; ++k)
        if (!made_[k - 1])
            makeEntry(k - 1);
}

void MailFolderView::makeEntry(int index)
{
    // The flag is set first, so later scrolls never make the same row's labels twice.
    made_[index] = true;
    const MailLetter &letter = letters_.at(index);
    const MailEntryLooks &looks = *looks_;
    const QString timeText = ServerTimeText(letter.time);
    const QString previewText = LetterPreview(letter.text);
    const EntryGeometry at(looks, index + 1, letter, timeText, previewText, letter.unread);
    QWidget *box = widget();

    auto *icon = new ClickableLabel(QString(), box);
    icon->setObjectName(partName("inputnmail", "outmail", index));
    // Sent letters always show the sent picture; Inbox letters show the unread or read picture.
    icon->setPixmap(folder_ == MailFolder::Sent ? pictures_.sent : letter.unread ? pictures_.unread : pictures_.read);
    icon->setAlignment(Qt::AlignCenter);
    icon->setGeometry(at.icon);
    icon->show();
    // The index is captured by value; a new listing replaces these labels along with their
    // connections.
    connect(icon, &ClickableLabel::clicked, this, [this, index] { emit openClicked(index); });

    auto *login = part<ClickableLabel>(box, partName("inputfrom", "outfrom", index), letter.login, looks.link,
                                       looks.blue, at.login);
    login->setToolTip(QStringLiteral("Ответить"));
    // Clicking the login asks for a reply to that letter.
    connect(login, &ClickableLabel::clicked, this, [this, index] { emit replyClicked(index); });
    part<QLabel>(box, partName("inputtime", "outtime", index), timeText, looks.small, looks.grey, at.time);
    auto *remove = part<ClickableLabel>(box, partName("inputdel", "outdel", index), QStringLiteral("Удалить"),
                                        looks.smallLink, looks.red, at.remove);
    connect(remove, &ClickableLabel::clicked, this, [this, index] { emit deleteClicked(index); });
    auto *subject = part<ClickableLabel>(box, partName("inputtheme", "outtheme", index), letter.subject,
                                         letter.unread ? looks.unreadSubject : looks.link, looks.black, at.subject);
    connect(subject, &ClickableLabel::clicked, this, [this, index] { emit openClicked(index); });
    part<QLabel>(box, partName("inputtext", "outtext", index), previewText, looks.preview, looks.grey, at.preview);
}

// The wheel moves the folder by 20 pixels a notch.
void MailFolderView::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    // One notch reports 120, which moves the bar by exactly kWheelStep. Turning the wheel away
    // from the user gives a positive delta and lowers the value, so the list scrolls up.
    bar->setValue(bar->value() - event->angleDelta().y() * kWheelStep / 120);
    event->accept();
}

void MailFolderView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A taller viewport can uncover rows that have not been made yet.
    makeVisibleEntries();
}

} // namespace tesmi
