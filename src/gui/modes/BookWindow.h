#pragma once

#include "modes/EditorWindow.h"

class QLabel;
class QLineEdit;

namespace tesmi {

class DictionaryTextBox;

// Form7: a book or a memorisation set, corrected one fragment at a time. It is
// either browsing (a number to open) or editing the fragment opened.
class BookWindow : public EditorWindow {
    Q_OBJECT
public:
    BookWindow(Database &db, Prompts &prompts, const QString &mode, bool memorisation, QWidget *parent = nullptr);

    void showBook(const QStringList &texts);
    bool editing() const { return !opened_.isEmpty(); }

public slots:
    void done(int result) override;

private:
    void openFragment();
    void saveFragment();
    void browse();

    const bool memorisation_;
    QLabel *count_;
    QLabel *characters_;
    QLineEdit *number_;
    QPushButton *open_;
    DictionaryTextBox *box_;
    QPushButton *delete_;
    QPushButton *close_;
    QPushButton *cancel_;
    QPushButton *save_;
    QString opened_; // the number of the fragment being edited
};

} // namespace tesmi
