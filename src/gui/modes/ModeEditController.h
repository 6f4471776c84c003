#pragma once

#include "modes/DictionaryEditing.h"

#include <QObject>

#include <functional>

class QPushButton;
class QWidget;

namespace tesmi {

struct AppContext;
class EditorWindow;
class ModeSession;
class RaceController;

// Correcting the current mode: "Исправить текст" after a race opens the last
// race's text, "Изменить/удалить режим (F5)" the editor that fits the mode.
// The main window follows what they did through the two signals.
class ModeEditController : public QObject {
    Q_OBJECT
public:
    ModeEditController(AppContext &context, ModeSession &modes, RaceController &race, QWidget &window);

    // SpeedButton7, shown by the race.
    QPushButton *fixTextButton() const { return fixText_; }

public slots:
    void EditCurrentText();
    void EditCurrentMode();

signals:
    // The current mode's texts or settings changed: it is switched to again.
    void modeChanged();
    // The current mode was deleted: Обычный takes its place.
    void modeDeleted();

private:
    void openDictionary(ModeEditor editor);
    void openTextLength();
    void openMarathonLength();
    void exec(EditorWindow &window);
    void reportFailures(const std::function<void()> &work);

    AppContext &context_;
    ModeSession &modes_;
    RaceController &race_;
    QWidget &window_;
    QPushButton *fixText_;
};

} // namespace tesmi
