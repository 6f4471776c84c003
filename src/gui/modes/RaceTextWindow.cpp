/*
 * A dialog that corrects or deletes one race text, identified by the id and kind it was built
 * with. save and remove run through the inherited run and close the window on Changed. Отмена and
 * Escape emit changed before closing, so the main window brings a new race text; closing from the
 * title bar emits nothing.
 */
#include "modes/RaceTextWindow.h"

#include "modes/DictionaryTextBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tesmi {

RaceTextWindow::RaceTextWindow(Database &db, Prompts &prompts, const QString &mode, QString textId, QString textKind,
                               QWidget *parent)
    : EditorWindow(db, prompts, mode, parent), textId_(std::move(textId)), textKind_(std::move(textKind)),
      box_(new DictionaryTextBox(this)), delete_(NamedButton("SpeedButton3", QStringLiteral("Удалить"), this))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Правка текста"));
    setFixedSize(640, 420);
    auto *save = NamedButton("SpeedButton1", QStringLiteral("Сохранить"), this);
    auto *cancel = NamedButton("SpeedButton2", QStringLiteral("Отмена"), this);
    connect(save, &QPushButton::clicked, this, &RaceTextWindow::save);
    connect(delete_, &QPushButton::clicked, this, &RaceTextWindow::remove);
    connect(cancel, &QPushButton::clicked, this, &RaceTextWindow::cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box_, 1);
    layout->addLayout(buttons);
}

void RaceTextWindow::showText(const QString &text, bool deletable)
{
    box_->setText(text);
    // Hidden when the caller says the text may not be deleted, as in a marathon of texts.
    delete_->setVisible(deletable);
    box_->editor()->setFocus();
}

void RaceTextWindow::save()
{
    // Only Changed closes the window; after a failure or Unchanged the text stays in the box, and
    // on Deleted run closes the window itself.
    if (run([&] { return editor_.saveRaceText(textId_, textKind_, box_->text()); }) == EditResult::Changed)
        accept();
}

void RaceTextWindow::remove()
{
    // A deleted race text is expected to come back as Changed, and that result closes the window.
    if (run([&] { return editor_.deleteRaceText(textId_); }) == EditResult::Changed)
        accept();
}

// "Отмена" and Escape bring a new race text; the title bar only closes.
void RaceTextWindow::cancel()
{
    // Emitted even though nothing was stored, so that the mode is switched to again.
    emit changed();
    reject();
}

void RaceTextWindow::keyPressEvent(QKeyEvent *event)
{
    // A bare Escape is taken over so that it works as Отмена; every other key goes to the dialog
    // as usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    EditorWindow::keyPressEvent(event);
}

} // namespace tesmi
