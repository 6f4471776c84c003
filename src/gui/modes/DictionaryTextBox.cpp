#include "modes/DictionaryTextBox.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tesmi {

namespace {

constexpr int kPaintIntervalMs = 40;

} // namespace

DictionaryTextBox::DictionaryTextBox(QWidget *parent)
    : QWidget(parent), editor_(new QPlainTextEdit(this)), bar_(new QProgressBar(this))
{
    editor_->setObjectName(QStringLiteral("RichEdit1"));
    // The texts are stored as they stand: the box's paragraphs are the line breaks.
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setTabChangesFocus(true);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setTextVisible(false);
    bar_->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_, 1);
    layout->addWidget(bar_);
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
    editor_->setPlainText(text);
}

void DictionaryTextBox::clear()
{
    editor_->clear();
}

void DictionaryTextBox::showProgress(bool shown)
{
    editor_->setVisible(!shown);
    bar_->setRange(0, 1000); // thousandths: any number of texts fits the bar's range
    bar_->setValue(0);
    bar_->setVisible(shown);
}

Progress DictionaryTextBox::progress()
{
    // The bar shows with the first stored text, so that a refusal before it
    // never flashes the bar.
    return [this](qsizetype done, qsizetype total) {
        if (bar_->isHidden()) {
            showProgress(true);
            sincePaint_.invalidate();
        }
        bar_->setValue(total > 0 ? int(done * 1000 / total) : 0);
        if (!sincePaint_.isValid() || sincePaint_.elapsed() >= kPaintIntervalMs) {
            window()->repaint();
            sincePaint_.start();
        }
    };
}

} // namespace tesmi
