/*
 * Base of the mode-correcting dialogs: it holds a DictionaryEditor for the mode and runs each
 * editing step through run, which turns the step's result into signals and closing.
 */
#include "modes/EditorWindow.h"

#include "app/Style.h"
#include "platform/Prompts.h"
#include "storage/Database.h"

#include <QPushButton>

namespace tesmi {

EditorWindow::EditorWindow(Database &db, Prompts &prompts, const QString &mode, QWidget *parent)
    : QDialog(parent), editor_(db, prompts, mode), prompts_(prompts)
{
    setModal(true);
    setWindowTitle(mode);
    SetBackground(*this, colours::kPanel);
}

EditResult EditorWindow::run(const std::function<EditResult()> &step)
{
    EditResult result = EditResult::Unchanged;
    // An exception from the step becomes a message and Unchanged, so callers never see it and no
    // signal is emitted.
    try {
        result = step();
    } catch (const std::exception &failure) {
        prompts_.message(FailureMessage(failure));
        return EditResult::Unchanged;
    }
    if (result == EditResult::Changed)
        emit changed();
    if (result == EditResult::Deleted) {
        emit deleted();
        // Deleted both signals and closes; Changed only signals and leaves closing to the caller.
        accept();
    }
    return result;
}

QPushButton *NamedButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter in the dialog does not press this button by default.
    button->setAutoDefault(false);
    return button;
}

} // namespace tesmi
