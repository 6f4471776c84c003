#include "app/Application.h"

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/Startup.h"
#include "app/Style.h"
#include "app/Translations.h"
#include "platform/CarsPack.h"
#include "platform/MessageBoxPrompts.h"
#include "platform/ProcessTermination.h"
#include "platform/SingleInstance.h"
#include "platform/X11Desktop.h"
#include "storage/Database.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

namespace tesmi {

namespace {

// What no operation guards is shown and the program goes on: an exception
// leaving an event handler would otherwise end the program without a word.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    void setPrompts(Prompts *prompts) { prompts_ = prompts; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &error) {
            if (prompts_)
                prompts_->message(FailureMessage(error));
            return false;
        }
    }

private:
    Prompts *prompts_ = nullptr;
};

// Lets a benchmark measure the time to a shown, idle main window: the program
// quits as soon as its event loop has nothing left to do.
bool quitWhenIdle()
{
    return qEnvironmentVariableIsSet("TESMI_QUIT_WHEN_IDLE");
}

} // namespace

int RunApplication(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    SingleInstance instance(SingleInstance::userLockFile(QStringLiteral("SVOFF")));
    if (!instance.acquire())
        return 0;

    QApplication::setApplicationName(kProgramTitle);
    InstallQtTranslations(app);
    ApplyStyle(app);
    SplashWindow splash;
    splash.showNow();

    SystemClock clock;
    SeededRandom random(quint64(QDateTime::currentMSecsSinceEpoch()));
    MessageBoxPrompts prompts;
    prompts.setSplash(&splash);
    app.setPrompts(&prompts);
    ProcessTermination termination;
    X11Desktop desktop;
    const Guard guard(prompts, termination);

    RefuseWrongDecimalSeparator(QLocale::system(), guard);
    RefuseTypingRobot(desktop, guard);
    const AppPaths paths(QCoreApplication::applicationDirPath());
    // Two users sharing a program folder share its data.db: one copy at a time.
    SingleInstance databaseLock(paths.databaseLockFile());
    RefuseDatabaseInUse(databaseLock.acquire(), paths, guard);
    Storage storage = OpenStorage(paths, guard);
    CarsPack cars;
    RefuseMissingCarsPack(cars.open(paths.carsPack()), guard);

    AppContext context{{clock, random, prompts, termination, desktop}, guard, paths, *storage.db, cars};
    MainWindow window(context, storage.firstRun, splash);
    desktop.setMainWindow(&window);
    prompts.setMainWindow(&window);
    RunStorageStep(guard, [&] { window.restoreState(); });
    window.show();
    if (quitWhenIdle())
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace tesmi
