/*
 * Edits the minimum text length of a generated mode in a small fixed-size dialog. showLength fills
 * the number box and selects it for typing over. Saving passes the box's text to
 * editor_.saveTextLength through run, and closes the dialog only when the result is Changed;
 * Отмена rejects it.
 */
#include "modes/TextLengthWindow.h"

#include "modes/NumberBox.h"
#include "modes/RaceText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tesmi {

TextLengthWindow::TextLengthWindow(Database &db, Prompts &prompts, const QString &mode, QWidget *parent)
    : EditorWindow(db, prompts, mode, parent), length_(new NumberBox(1, kLongestGeneratedText, 50, this))
{
    setObjectName(QStringLiteral("Form6"));
    length_->setDigitsOnly();
    auto *save = NamedButton("BitBtn1", QStringLiteral("Сохранить"), this);
    auto *cancel = NamedButton("BitBtn2", QStringLiteral("Отмена"), this);
    connect(save, &QPushButton::clicked, this, &TextLengthWindow::save);
    connect(cancel, &QPushButton::clicked, this, &TextLengthWindow::reject);

    auto *lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel(QStringLiteral("Длина текста не менее"), this));
    lengthRow->addWidget(length_);
    lengthRow->addWidget(new QLabel(QStringLiteral("символов"), this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(14);
    layout->addLayout(lengthRow);
    layout->addLayout(buttons);
    // Fixed at the layout's own preferred size, so it cannot be resized.
    setFixedSize(sizeHint());
}

void TextLengthWindow::showLength(const QString &length)
{
    length_->setNumber(length);
    length_->edit()->setFocus();
    // Selected, so the first key typed replaces the old length.
    length_->edit()->selectAll();
}

void TextLengthWindow::save()
{
    // Any other result leaves the dialog open with the entered text.
    if (run([&] { return editor_.saveTextLength(length_->text()); }) == EditResult::Changed)
        accept();
}

} // namespace tesmi
