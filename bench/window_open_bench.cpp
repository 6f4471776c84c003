// The first opening of each window the main window makes on demand: from the
// user's action to the window's first paint, in a freshly started main window
// each time, so that every opening is a first one.
#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "modes/AddDictionaryController.h"
#include "modes/ModeEditController.h"
#include "online/MailController.h"
#include "online/ProfileController.h"
#include "online/RepositoryController.h"
#include "online/ServiceConventions.h"
#include "online/TopCommand.h"
#include "platform/CarsPack.h"
#include "progress/Points.h"
#include "stats/ErrorPanelController.h"
#include "stats/KeyboardController.h"
#include "stats/StatisticsController.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "FakePlatform.h"
#include "ModeFixture.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace tesmi;

namespace {

// Notes the first paint of the widget named `name` or of anything inside it,
// then closes it if it is a window of its own (a modal one returns control so).
class FirstPaint : public QObject {
public:
    // Installing the filter on the application lets it see the events of every object, including
    // windows created later and their children; the destructor removes it, so the application
    // never calls a FirstPaint that is gone.
    explicit FirstPaint(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the first match every event passes straight through, and returning false in all
        // cases means the paint itself is never swallowed.
        if (painted_ || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        // Walks from the painted widget up through its parents, so a button painted inside the
        // widget named "Form9" counts as Form9's first paint.
        for (QWidget *widget = static_cast<QWidget *>(watched); widget; widget = widget->parentWidget()) {
            if (widget->objectName() != name_)
                continue;
            painted_ = true;
            // The close is queued so it runs after the current paint event has been delivered; for
            // a modal window whose loop blocks the opening call, this close is what lets that call
            // return.
            if (widget->isWindow())
                QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
            break;
        }
        return false;
    }

private:
    QString name_;
    bool painted_ = false;
};

// A started main window over a fresh data.db in a temporary program folder.
struct StartedProgram {
    // Members are built in this order and destroyed in reverse, so db and cars exist before the
    // context that is given them, and the window goes before the context and database it was built
    // over.
    QTemporaryDir dir;
    fakes::FakePlatform fake;
    std::unique_ptr<Database> db;
    CarsPack cars;
    std::unique_ptr<AppContext> context;
    SplashWindow splash;
    std::unique_ptr<MainWindow> window;

    StartedProgram()
    {
        const AppPaths paths(dir.path());
        // The database lives in the temporary folder, so each StartedProgram starts from an empty
        // data.db.
        db = Database::OpenDatabase(paths.databaseFile());
        EnsureSchema(*db);
        // Enough points for the windows that ask for a level; a login for the profile.
        AddPoints(*db, 40000);
        SetSetting(*db, QStringLiteral("login"), QStringLiteral("racer_1"));
        cars.open(QStringLiteral(TESMI_CARS_PACK));
        context = std::make_unique<AppContext>(
            AppContext{fake.platform(), Guard(fake.prompts, fake.termination), paths, *db, cars});
        window = std::make_unique<MainWindow>(*context, false, splash);
        // Restoring, showing, activating and one event pass bring the main window to its shown
        // state before any clock starts, so its own paints are never timed.
        window->restoreState();
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    // findChild searches all descendants and returns the first match; the result is dereferenced,
    // so a controller of type T is expected among them.
    template <typename T> T &controller() { return *window->findChild<T *>(); }
};

using Opening = std::function<void(StartedProgram &)>;

// A new StartedProgram per iteration makes each opening the first in its main window; prepare runs
// before the clock starts.
void measureFirstOpening(benchmark::State &state, const QString &name, const Opening &prepare, const Opening &open)
{
    for (auto _ : state) {
        StartedProgram program;
        prepare(program);
        // Created after prepare, so paints caused by preparation (such as switching mode) cannot
        // mark the window painted early.
        FirstPaint paint(name);
        QElapsedTimer clock;
        clock.start();
        open(program);
        QElapsedTimer deadline;
        deadline.start();
        // Pumps events until the named widget paints or 5 s pass; if open itself blocks in a modal
        // window's loop, the paint is seen there and this loop may not run at all.
        while (!paint.painted() && !deadline.hasExpired(5000))
            QApplication::processEvents();
        // The time spans open plus the wait, so a timeout reports about 5 s and the iteration is
        // then marked skipped.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!paint.painted())
            state.SkipWithError("the window was never painted");
        // Whatever the opening left queued (a modal window's close) ends here.
        QApplication::processEvents();
    }
}

// The prepare step for cases that need no setup.
const Opening nothing = [](StartedProgram &) {};

void registerOpenings()
{
    struct Case {
        const char *window;
        const char *name; // the object name of what is painted
        Opening prepare;
        Opening open;
    };
    // Each entry pairs a benchmark suffix with the object name FirstPaint waits for; Top emits
    // ready with an empty table, and ErrorPanel first sets a moderator login in prepare.
    const QList<Case> cases{
        {"Chat", "Chat", nothing, [](StartedProgram &p) { p.window->findChild<QCheckBox *>("ChatOpen")->click(); }},
        {"Mail", "mailform", nothing, [](StartedProgram &p) { p.controller<MailController>().openFromKey(); }},
        {"Donation", "TDonate", nothing, [](StartedProgram &p) { p.controller<MailController>().openDonation(); }},
        {"Profile", "Tprofile", nothing, [](StartedProgram &p) { p.controller<ProfileController>().UsernameClick(); }},
        {"Top", "Form13", nothing,
         [](StartedProgram &p) { emit p.window->findChild<TopCommand *>()->ready(TopTable{}, QStringLiteral("Топ")); }},
        {"Garage", "Panel8", nothing, [](StartedProgram &p) { p.window->openGarage(); }},
        {"Statistics", "Form9", nothing, [](StartedProgram &p) { p.controller<StatisticsController>().open(); }},
        {"Keyboard", "KeyboardWindow", nothing, [](StartedProgram &p) { p.controller<KeyboardController>().open(); }},
        {"Repository", "Form19", nothing, [](StartedProgram &p) { p.controller<RepositoryController>().open(); }},
        {"ErrorPanel", "Panel9", [](StartedProgram &p) { p.context->login = kModeratorLogin; },
         [](StartedProgram &p) { p.controller<ErrorPanelController>().open(); }},
        {"AddDictionary", "Form3", nothing, [](StartedProgram &p) { p.controller<AddDictionaryController>().open(); }},
        {"TextsEditor", "Form5",
         [](StartedProgram &p) {
             // A mode with 100 texts is added and made current before timing, so the editor opens
             // over a full list.
             QStringList texts;
             for (int n = 0; n < 100; ++n)
                 texts << QStringLiteral("Текст номер %1 для правки.").arg(n);
             fakes::addMode(*p.db, {QStringLiteral("Мои тексты"), "text", "text", texts});
             p.window->switchMode(QStringLiteral("Мои тексты"));
         },
         [](StartedProgram &p) { p.controller<ModeEditController>().EditCurrentMode(); }},
        {"About", "Form11", nothing, [](StartedProgram &p) { p.window->showAbout(); }},
    };
    for (const Case &c : cases) {
        // The lambda captures the Case by value because cases is local and gone once
        // registerOpenings returns; Iterations(5) fixes the count since each iteration starts a
        // whole main window.
        benchmark::RegisterBenchmark((std::string("BM_FirstOpening/") + c.window).c_str(),
                                     [c](benchmark::State &state) {
                                         measureFirstOpening(state, QString::fromLatin1(c.name), c.prepare, c.open);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    }
}

// The comma expression calls registerOpenings during static initialisation and yields true for the
// const.
const bool registered = (registerOpenings(), true);

} // namespace
