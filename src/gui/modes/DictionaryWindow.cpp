/*
 * A dialog that shows a whole dictionary of texts or of phrases in one DictionaryTextBox and
 * stores it back in one step. The constructor chooses the object names by kind and, for phrases
 * only, adds a length box. showTexts fills the two counts and the box, and save and remove hand
 * their work to the inherited editor through run, which shows failures and emits the window's
 * signals. length_ exists only for Kind::Phrases, so each use of it sits behind a check of kind_.
 */
#include "modes/DictionaryWindow.h"

#include "modes/DictionaryTextBox.h"
#include "modes/NumberBox.h"
#include "modes/RaceText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tesmi {

namespace {

// Shown only until showTexts puts the mode's stored length in its place, even when that stored
// length is an empty string.
constexpr int kPresetLength = 300;

} // namespace

DictionaryWindow::DictionaryWindow(Database &db, Prompts &prompts, const QString &mode, Kind kind, QWidget *parent)
    : EditorWindow(db, prompts, mode, parent), kind_(kind), count_(new QLabel(this)), characters_(new QLabel(this)),
      box_(new DictionaryTextBox(this))
{
    const bool phrases = kind == Kind::Phrases;
    setObjectName(phrases ? QStringLiteral("Form8") : QStringLiteral("Form5"));
    setFixedSize(720, 540);
    count_->setObjectName(QStringLiteral("Label1"));
    characters_->setObjectName(phrases ? QStringLiteral("Label4") : QStringLiteral("Label2"));
    characters_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *save = NamedButton("BitBtn1", QStringLiteral("Сохранить"), this);
    auto *remove = NamedButton("BitBtn3", QStringLiteral("Удалить"), this);
    auto *cancel = NamedButton("BitBtn2", QStringLiteral("Отмена"), this);
    connect(save, &QPushButton::clicked, this, &DictionaryWindow::save);
    connect(remove, &QPushButton::clicked, this, &DictionaryWindow::remove);
    connect(cancel, &QPushButton::clicked, this, &DictionaryWindow::reject);

    auto *counts = new QHBoxLayout;
    counts->addWidget(count_);
    counts->addStretch();
    counts->addWidget(characters_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    // The character count's right edge keeps 5 pixels from the window's.
    layout->setContentsMargins(9, 9, 5, 9);
    layout->addLayout(counts);
    if (phrases) {
        // The arrows and the Up and Down keys keep the value between 1 and kLongestGeneratedText
        // in steps of 50; a typed value is not limited here.
        length_ = new NumberBox(1, kLongestGeneratedText, 50, this);
        length_->setNumber(QString::number(kPresetLength));
        auto *lengthRow = new QHBoxLayout;
        lengthRow->addWidget(new QLabel(QStringLiteral("Длина текста не менее"), this));
        lengthRow->addWidget(length_);
        lengthRow->addWidget(new QLabel(QStringLiteral("символов"), this));
        lengthRow->addStretch();
        layout->addLayout(lengthRow);
    }
    // Stretch factor 1 gives the text box all the height that the counts, the length row and the
    // buttons leave.
    layout->addWidget(box_, 1);
    layout->addLayout(buttons);
}

void DictionaryWindow::showTexts(const QStringList &texts, const QString &length)
{
    const QString count = QString::number(texts.size());
    if (kind_ == Kind::Texts) {
        count_->setText(QStringLiteral("Текстов: ") + count);
        // The count comes from the list as it was handed in, not from the box, so edits made later
        // do not change it.
        characters_->setText(QStringLiteral("Символов: ") + QString::number(TextsCharacterCount(texts)));
        box_->setText(TextsBox(texts));
    } else {
        count_->setText(QStringLiteral("Фраз: ") + count);
        characters_->setText(QStringLiteral("Символов: ") + QString::number(PhrasesCharacterCount(texts)));
        box_->setText(PhrasesBox(texts));
        // length_ is never null here, since this branch is only reached for Kind::Phrases, the one
        // kind the constructor makes it for.
        length_->setNumber(length);
    }
    box_->editor()->setFocus();
}

void DictionaryWindow::save()
{
    // The text is read once, before the step runs; box_->progress() gives the save a callback that
    // shows the bar at its first step.
    const QString text = box_->text();
    const EditResult result = run([&] {
        return kind_ == Kind::Texts ? editor_.saveTexts(text, box_->progress())
                                    : editor_.savePhrases(text, length_->text(), box_->progress());
    });
    // The box comes back whatever the outcome, including a failure that run caught, because the
    // progress callback may already have shown the bar.
    box_->showProgress(false);
    // Only Changed closes here: run closes the window itself on Deleted, and Unchanged leaves the
    // window open.
    if (result == EditResult::Changed)
        accept();
}

void DictionaryWindow::remove()
{
    // The question is chosen by kind; on Deleted, run emits deleted and closes the window, so
    // nothing more is needed here.
    run([&] { return editor_.deleteMode(kind_ == Kind::Texts ? kDeleteTextsQuestion : kDeletePhrasesQuestion); });
}

} // namespace tesmi
