#include "modes/DictionaryTextBox.h"

#include "util/TextDecoding.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tesmi {

namespace {

// About a tenth of a second of text layout at most, so that a book goes in in
// tens of steps.
constexpr qsizetype kPiece = 64 * 1024;
constexpr int kPaintIntervalMs = 40;
// The bar counts thousandths: any amount of work fits its range.
constexpr int kBarSteps = 1000;

// Pasted text goes through the box, which takes a book in pieces.
class Editor : public QPlainTextEdit {
public:
    explicit Editor(DictionaryTextBox &box) : QPlainTextEdit(&box), box_(box) {}

protected:
    void insertFromMimeData(const QMimeData *source) override
    {
        if (source->hasText())
            box_.insertText(source->text());
    }

private:
    DictionaryTextBox &box_;
};

} // namespace

DictionaryTextBox::DictionaryTextBox(QWidget *parent)
    : QWidget(parent), editor_(new Editor(*this)), bar_(new QProgressBar(this))
{
    editor_->setObjectName(QStringLiteral("RichEdit1"));
    // The texts are stored as they stand: the box's paragraphs are the line breaks.
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setTabChangesFocus(true);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(false);
    auto *layout = new QStackedLayout(this);
    layout->addWidget(editor_);
    // The bar heads the box's place, so that a caption above the box stays near it.
    auto *barPlace = new QWidget(this);
    auto *barLayout = new QVBoxLayout(barPlace);
    barLayout->addWidget(bar_);
    barLayout->addStretch();
    layout->addWidget(barPlace);
}

QString DictionaryTextBox::text() const
{
    // toPlainText() would turn no-break spaces into plain ones.
    QString text = editor_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void DictionaryTextBox::setText(const QString &text)
{
    // Filled before it shows, nobody would see the bar move: in one go is quicker.
    if (!isVisible()) {
        editor_->setPlainText(WithLineFeeds(text));
        return;
    }
    editor_->clear();
    insertText(text);
    editor_->moveCursor(QTextCursor::Start);
}

void DictionaryTextBox::clear()
{
    editor_->clear();
}

void DictionaryTextBox::insertText(const QString &text)
{
    const QString lines = WithLineFeeds(text);
    QTextCursor cursor = editor_->textCursor();
    if (lines.size() <= kPiece) {
        cursor.insertText(lines);
        editor_->setTextCursor(cursor);
        return;
    }
    // Undoing a book piece by piece would keep a copy of it for nothing.
    editor_->document()->setUndoRedoEnabled(false);
    cursor.removeSelectedText();
    const Progress moved = progress();
    qsizetype at = 0;
    while (at < lines.size()) {
        qsizetype piece = std::min(kPiece, lines.size() - at);
        if (at + piece < lines.size() && lines.at(at + piece - 1).isHighSurrogate())
            --piece; // never split a character in two
        cursor.insertText(lines.mid(at, piece));
        at += piece;
        emit loadProgress(int(at * 100 / lines.size()));
        moved(at, lines.size());
    }
    editor_->setTextCursor(cursor);
    editor_->document()->setUndoRedoEnabled(true);
    showProgress(false);
    emit loadFinished();
}

void DictionaryTextBox::showProgress(bool shown)
{
    bar_->setValue(0);
    static_cast<QStackedLayout *>(layout())->setCurrentIndex(shown ? 1 : 0);
}

Progress DictionaryTextBox::progress()
{
    // The bar shows with the first step, so that a refusal before it never
    // flashes the bar.
    return [this](qsizetype done, qsizetype total) {
        if (static_cast<QStackedLayout *>(layout())->currentIndex() == 0) {
            showProgress(true);
            sincePaint_.invalidate();
        }
        bar_->setValue(total > 0 ? int(done * kBarSteps / total) : 0);
        if (!sincePaint_.isValid() || sincePaint_.elapsed() >= kPaintIntervalMs) {
            window()->repaint();
            sincePaint_.start();
        }
    };
}

} // namespace tesmi
