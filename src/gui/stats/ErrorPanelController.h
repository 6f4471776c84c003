#pragma once

#include <QObject>

class QWidget;

namespace tesmi {

struct AppContext;
class ErrorList;
class ErrorPanel;

// The moderator's view of the mistyped words behind Alt+E, over the typing area.
class ErrorPanelController : public QObject {
    Q_OBJECT
public:
    ErrorPanelController(AppContext &context, ErrorList &errors, const QWidget &typingArea, QWidget &window);

    // Only for the moderator's login.
    void open();

signals:
    // The moderator gave points, which are stored already.
    void pointsAdded();

private:
    // Made when first asked for.
    ErrorPanel &panel();

    AppContext &context_;
    ErrorList &errors_;
    const QWidget &typingArea_;
    QWidget &owner_;
    ErrorPanel *panel_ = nullptr;
};

} // namespace tesmi
