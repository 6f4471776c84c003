#pragma once

#include "modes/EditorWindow.h"

class QLabel;

namespace tesmi {

class DictionaryTextBox;
class NumberBox;

// Form5 (a dictionary of texts) and Form8 (of phrases): the whole dictionary in
// one box, stored back as a whole.
class DictionaryWindow : public EditorWindow {
    Q_OBJECT
public:
    enum class Kind { Texts, Phrases };

    DictionaryWindow(Database &db, Prompts &prompts, const QString &mode, Kind kind, QWidget *parent = nullptr);

    // The dictionary's texts in table order; phrases come with the mode's length.
    void showTexts(const QStringList &texts, const QString &length = {});

private:
    void save();
    void remove();

    const Kind kind_;
    QLabel *count_;
    QLabel *characters_;
    NumberBox *length_ = nullptr;
    DictionaryTextBox *box_;
};

} // namespace tesmi
