#pragma once

#include "modes/EditorWindow.h"

class QPushButton;

namespace tesmi {

class DictionaryTextBox;

// Form4, "Правка текста": the text of the last race, to correct or delete.
class RaceTextWindow : public EditorWindow {
    Q_OBJECT
public:
    RaceTextWindow(Database &db, Prompts &prompts, const QString &mode, QString textId, QString textKind,
                   QWidget *parent = nullptr);

    // The text into the box; a marathon of texts offers no deletion.
    void showText(const QString &text, bool deletable);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void save();
    void remove();
    void cancel();

    const QString textId_;
    const QString textKind_;
    DictionaryTextBox *box_;
    QPushButton *delete_;
};

} // namespace tesmi
