#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace tesmi {

struct AppContext;
class AddDictionaryWindow;
class ErrorList;
class RaceController;
class TopBar;

inline const QString kAddDictionaryLevelMessage =
    QStringLiteral("Для добавления словарей уровень должен быть не ниже 1");

// Adding a mode of the user's own: the window "Добавление словаря" behind its
// toolbar button "Добавить режим (F4)" and F4, and the practice dictionary of
// frequent mistakes.
class AddDictionaryController : public QObject {
    Q_OBJECT
public:
    // Adds its button to the toolbar and its key to `owner`.
    AddDictionaryController(AppContext &context, ErrorList &errors, RaceController &race, TopBar &bar, QWidget &owner);

public slots:
    // The empty window, when no race runs and the user's level allows it.
    void open();

public:
    // After the mistyped words of a race were merged: once enough are frequent,
    // the offer of a dictionary made of them. The words leave the list only with
    // the dictionary made.
    void offerErrorDictionary();

    AddDictionaryWindow &window();

signals:
    void modeCreated(const QString &mode);
    // Nothing was stored; the program goes back to Обычный.
    void creationFailed();

private:
    void created(const QString &mode);

    AppContext &context_;
    ErrorList &errors_;
    RaceController &race_;
    QWidget &owner_;
    AddDictionaryWindow *window_ = nullptr;
    bool errorDictionaryOpen_ = false;
};

} // namespace tesmi
