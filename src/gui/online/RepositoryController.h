#pragma once

#include <QObject>

class QWidget;

namespace tesmi {

struct AppContext;
class RaceEngine;
class RepositoryWindow;
class TopBar;

// The repository's part in the main window: the toolbar button "Репозиторий"
// and F3, which open Form19 unless a race runs or the profile forbids the
// Internet.
class RepositoryController : public QObject {
    Q_OBJECT
public:
    RepositoryController(AppContext &context, const RaceEngine &race, TopBar &bar, QWidget &window);

    void open();
    // Made when first asked for.
    RepositoryWindow &window();

signals:
    // A dictionary went into the database.
    void dictionaryInstalled();

private:
    AppContext &context_;
    const RaceEngine &race_;
    QWidget &owner_;
    RepositoryWindow *window_ = nullptr;
};

} // namespace tesmi
