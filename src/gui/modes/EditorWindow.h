#pragma once

#include "modes/DictionaryEditing.h"

#include <QDialog>

#include <functional>

class QPushButton;

namespace tesmi {

// What the windows that correct a mode share: the mode's editor, one way to run
// an editing step, and the signals the main window follows.
class EditorWindow : public QDialog {
    Q_OBJECT
public:
    EditorWindow(Database &db, Prompts &prompts, const QString &mode, QWidget *parent);

signals:
    // The mode's texts or settings changed: it is switched to again.
    void changed();
    // The mode is gone: back to Обычный.
    void deleted();

protected:
    // Runs one step. A storage failure is shown and leaves the window as it is;
    // a deletion closes the window.
    EditResult run(const std::function<EditResult()> &step);

    DictionaryEditor editor_;
    Prompts &prompts_;
};

// A button of an editing window, named as its control is.
QPushButton *NamedButton(const char *name, const QString &caption, QWidget *parent);

} // namespace tesmi
