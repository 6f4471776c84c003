#pragma once

#include "modes/EditorWindow.h"

namespace tesmi {

class NumberBox;

// Form6: the text length of the generated modes Цифры, Буквы and Letters.
class TextLengthWindow : public EditorWindow {
    Q_OBJECT
public:
    TextLengthWindow(Database &db, Prompts &prompts, const QString &mode, QWidget *parent = nullptr);

    void showLength(const QString &length);

private:
    void save();

    NumberBox *length_;
};

} // namespace tesmi
