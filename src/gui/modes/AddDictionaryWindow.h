#pragma once

#include "modes/DictionaryCreation.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tesmi {

struct AppContext;
class DictionaryTextBox;

// Form3, "Добавление словаря": a name, a kind, one number and the source text of
// a new mode, checked and stored with the progress shown.
class AddDictionaryWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddDictionaryWindow(AppContext &context, QWidget *parent = nullptr);

    // Empty: no name, no kind, no text.
    void prepareEmpty();
    // A dictionary of phrases under `name`, one phrase a line, that costs `price`.
    void preparePhrases(const QString &name, const QStringList &phrases, qint64 price);

signals:
    // The mode exists now.
    void dictionaryCreated(const QString &mode);
    // Storing failed and left nothing behind; the user has been told.
    void creationFailed();

public slots:
    void reject() override;

private:
    void chooseType(int index);
    void loadFile();
    void save();
    NewDictionary dictionary() const;
    void showStoring(bool storing);
    void reset();

    AppContext &context_;
    QLineEdit *name_;
    QButtonGroup *types_;
    QGroupBox *typeBox_;
    QWidget *numberPanel_;
    QLabel *numberLabel_;
    QSpinBox *number_;
    QLabel *unitLabel_;
    QWidget *durationPanel_;
    QComboBox *duration_;
    QLabel *instruction_;
    QToolButton *fileButton_;
    DictionaryTextBox *textBox_;
    QPushButton *saveButton_;
    QPushButton *cancelButton_;
    QWidget *form_;
    QString instructionText_;
    qint64 price_ = 0;
    bool busy_ = false; // a text is going into the box or the dictionary into the file
};

} // namespace tesmi
