/*
 * An editor for one book or memorisation dictionary, worked on one fragment at a time. It moves
 * between two states. In browsing, the number field, open, delete and close are active and the box
 * is disabled. In editing, one fragment is open and save and cancel are shown. openFragment()
 * fetches the text through editor_.fragment inside run(), and saveFragment() stores it through
 * editor_.saveFragment and goes back to browsing only when the result is Changed. opened_ holds
 * the number of the fragment being edited, and done() always returns to browsing before the window
 * closes.
 */
#include "modes/BookWindow.h"

#include "modes/DictionaryTextBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tesmi {

// `memorisation` only changes captions, picking the text/dictionary wording over the fragment/book
// wording.
BookWindow::BookWindow(Database &db, Prompts &prompts, const QString &mode, bool memorisation, QWidget *parent)
    : EditorWindow(db, prompts, mode, parent), memorisation_(memorisation), count_(new QLabel(this)),
      characters_(new QLabel(this)), number_(new QLineEdit(this)),
      open_(NamedButton("Button1", QStringLiteral("Редактировать"), this)), box_(new DictionaryTextBox(this)),
      delete_(NamedButton("SpeedButton3",
                          memorisation ? QStringLiteral("Удалить словарь") : QStringLiteral("Удалить книгу"), this)),
      close_(NamedButton("SpeedButton4", QStringLiteral("Закрыть"), this)),
      cancel_(NamedButton("SpeedButton2", QStringLiteral("Отмена"), this)),
      save_(NamedButton("SpeedButton1", QStringLiteral("Сохранить отрывок"), this))
{
    setObjectName(QStringLiteral("Form7"));
    setSizeGripEnabled(true);
    resize(720, 520);
    setMinimumSize(520, 360);
    count_->setObjectName(QStringLiteral("Label2"));
    characters_->setObjectName(QStringLiteral("Label4"));
    characters_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *numberLabel =
        new QLabel(memorisation ? QStringLiteral("Номер текста:") : QStringLiteral("Номер отрывка:"), this);
    numberLabel->setObjectName(QStringLiteral("Label1"));
    number_->setObjectName(QStringLiteral("Edit1"));
    number_->setFixedWidth(80);
    // Digits only, and the empty text passes; the number is handed to editor_.fragment as typed,
    // unparsed.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    number_->setValidator(new QRegularExpressionValidator(digits, number_));
    connect(number_, &QLineEdit::returnPressed, this, &BookWindow::openFragment);
    connect(open_, &QPushButton::clicked, this, &BookWindow::openFragment);
    connect(save_, &QPushButton::clicked, this, &BookWindow::saveFragment);
    connect(cancel_, &QPushButton::clicked, this, &BookWindow::browse);
    connect(close_, &QPushButton::clicked, this, &BookWindow::reject);
    // Deleting goes through run() like the other edits, with the book-deletion question and
    // caption.
    connect(delete_, &QPushButton::clicked, this,
            [this] { run([&] { return editor_.deleteMode(kDeleteBookQuestion, kDeleteBookCaption); }); });

    auto *counts = new QHBoxLayout;
    counts->addWidget(count_);
    counts->addStretch();
    counts->addWidget(characters_);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(number_);
    numberRow->addWidget(open_);
    numberRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addWidget(save_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);
    auto *layout = new QVBoxLayout(this);
    // The character count's right edge keeps 7 pixels from the window's.
    layout->setContentsMargins(9, 9, 7, 9);
    layout->addLayout(counts);
    layout->addLayout(numberRow);
    layout->addWidget(box_, 1);
    layout->addLayout(buttons);
    // The window opens in the browsing state.
    browse();
}

// The counts are taken from `texts`: the number of entries and, through TotalLength, their total
// characters. The number field is emptied and focused for the next choice.
void BookWindow::showBook(const QStringList &texts)
{
    const QString count = QString::number(texts.size());
    count_->setText((memorisation_ ? QStringLiteral("Текстов: ") : QStringLiteral("Отрывков: ")) + count);
    characters_->setText(QStringLiteral("Символов: ") + QString::number(TotalLength(texts)));
    number_->clear();
    browse();
    number_->setFocus();
}

void BookWindow::openFragment()
{
    if (editing())
        return;
    const QString number = number_->text();
    std::optional<QString> text;
    // Fetching changes nothing, so the lambda reports Unchanged. `text` stays empty unless
    // editor_.fragment yields one, and in that case nothing opens.
    run([&] {
        text = editor_.fragment(number);
        return EditResult::Unchanged;
    });
    if (!text)
        return;
    // The number is kept, so the save writes back to the fragment that was opened, whatever the
    // disabled field shows.
    opened_ = number;
    box_->setText(*text);
    box_->setEnabled(true);
    // The number stays that of the fragment opened until it is saved or left.
    number_->setEnabled(false);
    open_->setEnabled(false);
    delete_->hide();
    close_->hide();
    cancel_->show();
    save_->show();
    box_->editor()->setFocus();
}

void BookWindow::saveFragment()
{
    // Only a Changed result goes back to browsing; any other result keeps the fragment open for
    // another try.
    if (run([&] { return editor_.saveFragment(opened_, box_->text()); }) == EditResult::Changed)
        browse();
}

void BookWindow::browse()
{
    opened_.clear();
    box_->clear();
    box_->setEnabled(false);
    number_->setEnabled(true);
    open_->setEnabled(true);
    cancel_->hide();
    save_->hide();
    delete_->show();
    close_->show();
}

void BookWindow::done(int result)
{
    // Closing by any route first leaves the open fragment, so the window next shows in the
    // browsing state.
    browse();
    EditorWindow::done(result);
}

} // namespace tesmi
