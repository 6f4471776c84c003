/*
 * The main window builds the bars, the typing area and the panels, and creates the controllers for
 * races, editing, the garage, dictionaries, mail and the other windows. It wires their signals so
 * that every mode switch, race finish, cancel or points change ends in showSwitchOutcome or
 * showSummary and a fresh layout. The constructor reads nothing stored. restoreState, which
 * Application runs after construction, loads the error list, placement, last mode, car and login,
 * makes the first race text and starts the first-run timer. modes_ holds the current mode's
 * settings and counters, which the race reads and the settings panel writes. closeEvent saves them
 * back through saveAtExit.
 */
#include "app/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/AppContext.h"
#include "app/BottomBar.h"
#include "app/ClickableLabel.h"
#include "app/SplashWindow.h"
#include "app/Startup.h"
#include "app/Style.h"
#include "app/TopBar.h"
#include "app/WindowFrame.h"
#include "modes/AddDictionaryController.h"
#include "modes/ModeCatalog.h"
#include "modes/ModeEditController.h"
#include "modes/ModePicker.h"
#include "modes/SettingsPanel.h"
#include "online/ChatController.h"
#include "online/Donation.h"
#include "online/Login.h"
#include "online/MailController.h"
#include "online/ProfileController.h"
#include "online/RepositoryController.h"
#include "online/TopController.h"
#include "platform/CarsPack.h"
#include "progress/Garage.h"
#include "progress/GarageController.h"
#include "progress/ModeSummary.h"
#include "progress/Points.h"
#include "progress/ResultPanel.h"
#include "race/RaceButtons.h"
#include "race/RaceController.h"
#include "race/TypingArea.h"
#include "stats/ErrorPanelController.h"
#include "stats/KeyboardController.h"
#include "stats/StatisticsController.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QWheelEvent>

namespace tesmi {

namespace {
// toggleSettingsPanel narrows or widens by this step, and saveAtExit adds it back to a collapsed
// width, so the two must use the same value.
constexpr int kCollapseStep = 200; // the window narrows by this much with the panel collapsed
const QSize kMinimumSize(1024, 650);
} // namespace

// Members are built in declaration order, and several initialisers use earlier ones: race_ needs
// typingArea_, editing_ needs race_, and frame_ needs the bars and panels. The members must stay
// declared in this order. The mail lambda asks race_ each time it is called, so mail never acts
// while a race is running.
MainWindow::MainWindow(AppContext &context, bool firstRun, SplashWindow &splash)
    : context_(context), modes_(context.db, context.platform.prompts), firstRun_(firstRun), splash_(splash),
      topBar_(new TopBar(this)), typingArea_(new TypingArea(context.cars, this)),
      race_(new RaceController(context, modes_, *typingArea_, *this)),
      editing_(new ModeEditController(context, modes_, *race_, *this)),
      results_(context.db, modes_, context.guard, context.platform.prompts), resultPanel_(new ResultPanel(this)),
      raceButtons_(new RaceButtons(this)), settingsPanel_(new SettingsPanel(this)), bottomBar_(new BottomBar(this)),
      frame_(new WindowFrame(*this, {topBar_, bottomBar_, typingArea_, raceButtons_, resultPanel_, settingsPanel_})),
      garage_(new GarageController(context, *frame_, this)),
      dictionaries_(new AddDictionaryController(context, errorList_, *race_, *topBar_, *this)),
      mail_(new MailController(
          context, *topBar_->mailLabel(), *bottomBar_->donateLink(), [this] { return race_->engine().active(); }, this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kProgramTitle);
    setMinimumSize(kMinimumSize);

    connect(frame_->arrows(), &QToolButton::clicked, this, &MainWindow::toggleSettingsPanel);
    connect(topBar_->aboutLabel(), &ClickableLabel::clicked, this, &MainWindow::showAbout);
    connect(topBar_->modeLabel(), &ClickableLabel::clicked, this, &MainWindow::openModeList);
    connectSettingsPanel();
    connectGarage();
    // Only the signal of this controller is kept. After a login change the top bar may need a new
    // layout.
    connect(new ProfileController(context_, *topBar_, *garage_, this), &ProfileController::loginChanged, this,
            &MainWindow::applyLayout);
    connectRace();
    // Made before connectToolbar, because the statistics controller made there takes *keyboard_.
    keyboard_ = new KeyboardController(context_, modes_, *race_, *this);
    connectEditing();
    connectToolbar();
    // Must exist before restoreState, because showSwitchOutcome sets the visibility of its button.
    top_ = new TopController(context_, modes_, race_->engine(), *topBar_, this);
    connect(bottomBar_->keyHints(), &ClickableLabel::clicked, race_, [this] { race_->engine().NextText(false); });
    connect(dictionaries_, &AddDictionaryController::modeCreated, this, &MainWindow::switchMode);
    connect(dictionaries_, &AddDictionaryController::creationFailed, this, &MainWindow::returnToDefaultMode);
    connect(typingArea_, &TypingArea::naturalHeightChanged, this, &MainWindow::applyLayout);
    connect(mail_, &MailController::labelChanged, this, &MainWindow::applyLayout);
    connect(mail_, &MailController::pointsCredited, this, &MainWindow::refreshSummary);

    // Started once at the end of restoreState. Half a second later, firstRunStep shows its message
    // only when firstRun_ is set.
    firstRunTimer_.setSingleShot(true);
    firstRunTimer_.setInterval(500);
    connect(&firstRunTimer_, &QTimer::timeout, this, &MainWindow::firstRunStep);
}

// The toolbar buttons and the function keys that open the program's windows, in
// the toolbar's order: "Добавить" and F4 came first, with the dictionaries' controller.
void MainWindow::connectToolbar()
{
    // The button and F5 reach the same slot, so each opens the editing of the current mode.
    connect(topBar_->addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("Правка"),
                                   QStringLiteral("Изменить/удалить режим (F5)")),
            &QToolButton::clicked, editing_, &ModeEditController::EditCurrentMode);
    new QShortcut(QKeySequence(Qt::Key_F5), this, editing_, &ModeEditController::EditCurrentMode);
    connect(new StatisticsController(context_, modes_, race_->engine(), *keyboard_, *topBar_, *this),
            &StatisticsController::resultsChanged, this, &MainWindow::refreshSummary);
    repository_ = new RepositoryController(context_, race_->engine(), *topBar_, *this);
    // After an install, the default mode is restored and a new race text is made.
    connect(repository_, &RepositoryController::dictionaryInstalled, this, &MainWindow::returnToDefaultMode);
    connect(new ErrorPanelController(context_, errorList_, *typingArea_, *this), &ErrorPanelController::pointsAdded,
            this, &MainWindow::refreshSummary);
    new QShortcut(QKeySequence(Qt::Key_F1), this, this, &MainWindow::showAbout);
}

void MainWindow::restoreState()
{
    Database &db = context_.db;
    splash_.step(0, QStringLiteral("Загрузка машин"));
    // A failure to load the error list ends the program with code FCr31, rather than leaving an
    // empty list that saveAtExit would write back.
    context_.guard.run(QStringLiteral("FCr31"), [&] { errorList_ = ErrorList::LoadErrorList(db); });
    results_.keepResultsIn(context_.paths.keptResultsFolders());
    results_.StoreResultsOfLastRun();
    splash_.step(5, QStringLiteral("Чтение настроек"));
    // Steps with no work between them only move the splash bar and change its label.
    splash_.step(10, QStringLiteral("Восстановление позиции"));
    const WindowPlacement placement = LoadWindowPlacement(db);
    move(placement.left, placement.top);
    // The stored size is never used below 1024×650, so a damaged or tiny placement still gives a
    // usable window.
    resize(std::max(placement.width, kMinimumSize.width()), std::max(placement.height, kMinimumSize.height()));
    // The stored width is the panel-shown width. Stored 1100 and collapsed: the window is resized
    // to 1100, and the toggle takes it to 900, the width it had at exit.
    if (placement.collapsed)
        toggleSettingsPanel();

    splash_.step(15, QStringLiteral("Загрузка списка словарей"));
    splash_.step(20, QStringLiteral("Загрузка пользовательских настроек"));
    // GetSetting throws DatabaseError for a missing column or row of _settings.
    QString last = GetSetting(db, QStringLiteral("last"));
    // A mode deleted outside the program cannot be restored; Обычный always exists.
    if (!ModeExists(db, last))
        last = kRegularMode;
    modes_.start(last);
    // toInt gives 0 for a colour text that is not a number.
    garage_->restore(GetSetting(db, QStringLiteral("carID")), GetSetting(db, QStringLiteral("colorcar")).toInt());
    // Read only here. Later reads of the login use context_, not the file.
    context_.login = UserLogin(db);
    topBar_->setLogin(context_.login);
    // Created only once the login is in context_.
    new ChatController(context_, *bottomBar_->chatOpen(), this);

    splash_.step(30, QStringLiteral("Расчет средних"));
    splash_.step(50, QStringLiteral("Загрузка пользовательских данных"));
    splash_.step(70, QStringLiteral("Смена игрового режима"));
    showSwitchOutcome(modes_.SwitchMode(last, true));
    splash_.step(90, QStringLiteral("Загрузка словарей"));
    // Made after the switch, so the first text comes from the restored mode.
    race_->engine().MakeRaceText();
    splash_.step(100, QString());

    bottomBar_->setDonationVisible(DonationLinkVisible(db, context_.platform.clock.today()));
    mail_->start();
    applyLayout();
    // Always started. firstRunStep itself does nothing on a later run.
    firstRunTimer_.start();
}

void MainWindow::openModeList()
{
    // During a race the mode label does nothing, so the mode cannot change under a running text.
    if (race_->engine().active())
        return;
    // The picker is made on the first click and reused after. It is a child of the top bar, which
    // owns it.
    if (!picker_) {
        picker_ = new ModePicker(topBar_);
        connect(picker_, &ModePicker::modeChosen, this, &MainWindow::switchMode);
    }
    // Counted when asked for: counting every results table is the slowest part
    // of a large file, and the counts change with every race.
    picker_->open(*topBar_->modeLabel(), FillModeList(context_.db), modes_.CurrentMode());
}

void MainWindow::switchMode(const QString &mode)
{
    // A switch always resets the race. Unlike returnToDefaultMode, it makes no new text here.
    showSwitchOutcome(modes_.SwitchMode(mode));
    race_->engine().ResetRace();
}

void MainWindow::showSwitchOutcome(const SwitchOutcome &outcome)
{
    topBar_->setModeName(outcome.mode);
    top_->setButtonVisible(outcome.topButtonVisible);
    SetTextLook(*topBar_->modeLabel(), QColor(outcome.labelColour));
    // The note is cleared before refreshSummary, so a note the new summary brings survives.
    if (outcome.clearExerciseNote)
        frame_->setExerciseNote(QString());
    refreshSummary();
    settingsPanel_->showSettings(modes_.settings(), modes_.marks(), outcome.limitMaximum,
                                 outcome.mode == kErrorlessMode);
    settingsPanel_->showCounters(modes_.counters());
    applyTextFont();
    // The field size and position are read from the mode's settings, while the font is read from
    // the panel by applyTextFont.
    typingArea_->setFieldSize(modes_.settings().number(Setting::PoleSize));
    typingArea_->setFieldOnTop(modes_.settings().flag(Setting::PolePoz));
    applyLayout();
    returnFocusToRace();
}

void MainWindow::refreshSummary()
{
    showSummary(RefreshModeSummary(context_.db, modes_.CurrentMode(), modes_.RegularRank(), context_.guard));
}

void MainWindow::showSummary(const SummaryView &summary)
{
    topBar_->showSummary(summary);
    modes_.setRankCaption(summary.Rangname);
    // Without a note, the summary leaves the current one in place.
    if (summary.Hrust)
        frame_->setExerciseNote(*summary.Hrust);
}

void MainWindow::connectRace()
{
    connect(raceButtons_->errorWork(), &QPushButton::clicked, this, &MainWindow::startErrorWork);
    connect(race_, &RaceController::finished, this, &MainWindow::finishRace);
    // The result panel hides and the frame scrolls back up, so the next text is in view.
    connect(race_, &RaceController::resultsHidden, this, [this] {
        resultPanel_->hideForNextRace();
        frame_->scrollToTop();
    });
    connect(race_, &RaceController::errorWorkButtonVisible, raceButtons_->errorWork(), &QWidget::setVisible);
    connect(race_, &RaceController::settingsLocked, settingsPanel_, &SettingsPanel::setRaceLocked);
    connect(race_, &RaceController::countersChanged, this, [this] { settingsPanel_->showCounters(modes_.counters()); });
    connect(resultPanel_, &ResultPanel::cancelClicked, this, &MainWindow::cancelResult);
}

// A corrected mode is switched to again; a deleted one leaves Обычный current.
void MainWindow::connectEditing()
{
    raceButtons_->add(editing_->fixTextButton());
    connect(editing_, &ModeEditController::modeChanged, this, [this] { switchMode(modes_.CurrentMode()); });
    connect(editing_, &ModeEditController::modeDeleted, this, &MainWindow::returnToDefaultMode);
}

void MainWindow::finishRace(const RaceOutcome &outcome)
{
    // Everything the report shows is already stored: a crash from here on loses nothing.
    const FinishReport report = results_.FinishRace(outcome);
    resultPanel_->showResult(report.panel, report.record, report.cancelVisible);
    // Offered only when the whole text was typed with at least one error, and the race was not
    // itself an error-work run.
    raceButtons_->errorWork()->setVisible(outcome.reason == RaceOutcome::Reason::TextComplete && outcome.ErrorCount > 0
                                          && !outcome.ErrorWorkRun);
    if (report.countersChanged)
        settingsPanel_->showCounters(modes_.counters());
    if (report.summary)
        showSummary(*report.summary);
    applyLayout();
    frame_->revealResult();
    // The messages come after the layout and reveal, so the result stands behind them.
    for (const QString &message : report.messages)
        context_.platform.prompts.message(message);
    if (outcome.counted() && !outcome.MistypedWords.isEmpty()) {
        // Merged once the finish has been drawn, as queued work of this thread.
        QMetaObject::invokeMethod(
            this,
            [this, words = outcome.MistypedWords] {
                errorList_.MergeMistypedWords(words);
                // The merged list is written before the error dictionary is offered, so the offer
                // sees what is stored.
                errorList_.KeepErrorList(context_.db);
                dictionaries_->offerErrorDictionary();
            },
            Qt::QueuedConnection);
    }
}

void MainWindow::cancelResult()
{
    const CancelReport report = results_.CancelResult();
    // A result that could not be cancelled leaves the panel as it was.
    if (report.cancelled)
        resultPanel_->showCancelled();
    if (report.summary)
        showSummary(*report.summary);
}

void MainWindow::startErrorWork()
{
    // The text is built from the words mistyped in the engine's current state, using the program's
    // shared random source.
    race_->engine().StartErrorWork(MakeErrorWorkText(race_->engine().state().MistypedWords, context_.platform.random));
}

void MainWindow::connectSettingsPanel()
{
    // The race reads the settings in force from the mode session.
    connect(settingsPanel_, &SettingsPanel::settingsEdited, this,
            [this] { modes_.settings() = settingsPanel_->settings(); });
    connect(settingsPanel_, &SettingsPanel::fontChanged, this, [this] {
        applyTextFont();
        // Each panel change hands the focus back to the typing area, so the next key goes to the
        // race, not to the panel.
        returnFocusToRace();
    });
    connect(settingsPanel_, &SettingsPanel::textSizeChanged, this, [this] {
        applyTextFont();
        returnFocusToRace();
    });
    connect(settingsPanel_, &SettingsPanel::fieldSizeChanged, this, [this](int size) {
        typingArea_->setFieldSize(size);
        applyLayout();
        returnFocusToRace();
    });
    connect(settingsPanel_, &SettingsPanel::fieldPositionChanged, this, [this](bool onTop) {
        typingArea_->setFieldOnTop(onTop);
        applyLayout();
        returnFocusToRace();
    });
    connect(settingsPanel_, &SettingsPanel::displayChanged, this, &MainWindow::returnFocusToRace);
    connect(settingsPanel_, &SettingsPanel::heightChanged, this, [this] {
        applyLayout();
        returnFocusToRace();
    });
    connect(settingsPanel_, &SettingsPanel::globalMarkToggled, this, [this](int mark, bool on) {
        modes_.setGlobalMark(mark, on);
        returnFocusToRace();
    });
    connect(settingsPanel_, &SettingsPanel::countersReset, this, [this](bool session) {
        // true resets the session counts, false the totals. Finished and started always go
        // together, so the one shown never exceeds the other through a half reset.
        RaceCounters &counters = modes_.counters();
        (session ? counters.SessionFinished : counters.TotalFinished) = 0;
        (session ? counters.SessionStarted : counters.TotalStarted) = 0;
        settingsPanel_->showCounters(counters);
        returnFocusToRace();
    });
}

void MainWindow::applyTextFont()
{
    // Reads the panel's settings, which may hold an edit that modes_ has not been given yet.
    const ModeSettings settings = settingsPanel_->settings();
    typingArea_->setTextFont(kFontNames.value(settings.number(Setting::FontNumber)),
                             RaceFontPoints(settings.number(Setting::TextSize)));
    applyLayout();
}

void MainWindow::returnFocusToRace()
{
    // Does nothing when the typing area has no child named label1.
    if (QWidget *reference = typingArea_->findChild<QWidget *>(QStringLiteral("label1")))
        reference->setFocus();
}

void MainWindow::toggleSettingsPanel()
{
    const bool collapsed = !frame_->collapsed();
    frame_->setCollapsed(collapsed);
    // Lowered to 824 on every toggle, so a collapsed window can be narrower than 1024. A shown
    // panel then widens the window by 200 again: 1024 becomes 824, then 1024.
    setMinimumWidth(kMinimumSize.width() - kCollapseStep);
    resize(width() + (collapsed ? -kCollapseStep : kCollapseStep), height());
    applyLayout();
}

void MainWindow::showAbout()
{
    // Modal: exec returns only when the window closes, and the window lives on this stack frame.
    AboutWindow about(context_.cars, this);
    about.exec();
}

void MainWindow::firstRunStep()
{
    if (!firstRun_)
        return;
    context_.platform.prompts.message(kFirstRunMessage);
    // The repository window opens right after the message, so a first run can fetch its texts.
    repository_->open();
}

void MainWindow::returnToDefaultMode()
{
    // Unlike switchMode, it also makes a new race text, since the mode a deletion or failure left
    // behind may have no text ready.
    showSwitchOutcome(modes_.ReturnToDefaultMode());
    race_->engine().ResetRace();
    race_->engine().MakeRaceText();
}

void MainWindow::connectGarage()
{
    connect(topBar_->garageLabel(), &ClickableLabel::clicked, this, &MainWindow::openGarage);
    // The owned car is also the marker that runs along the race track.
    connect(garage_, &GarageController::ownedCarChanged, typingArea_, &TypingArea::setCarPicture);
    connect(garage_, &GarageController::pointsSpent, this, &MainWindow::refreshSummary);
    connect(garage_, &GarageController::left, this, [this] {
        // The race restarts after leaving the garage, which may have changed the car the track
        // shows.
        race_->engine().ResetRace();
        returnFocusToRace();
    });
}

void MainWindow::openGarage()
{
    // Ignored during a race, as with the mode list.
    if (race_->engine().active())
        return;
    garage_->open();
    applyLayout();
    returnFocusToRace();
}

bool MainWindow::settingsCollapsed() const
{
    return frame_->collapsed();
}

void MainWindow::applyLayout()
{
    // All resizing paths go through here, so only the frame decides where widgets stand.
    frame_->layOut();
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    applyLayout();
}

void MainWindow::paintEvent(QPaintEvent *)
{
    // Painted rather than set in the palette, which every child would inherit.
    QPainter(this).fillRect(rect(), colours::kWindow);
}

void MainWindow::wheelEvent(QWheelEvent *event)
{
    frame_->scrollByWheel(*event);
}

void MainWindow::showEvent(QShowEvent *)
{
    // Only the first show releases the splash and checks the size. Later shows, for example after
    // minimising, change nothing.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    splash_.release();
    // A window saved as large as the screen comes back maximised.
    if (const QScreen *screen = this->screen()) {
        const QSize available = screen->availableSize();
        // Maximised when each side is within 50 pixels of the screen's available size. With
        // 1920×1040 available, a 1880×1000 window is maximised and a 1860×1000 one is not.
        if (width() >= available.width() - 50 && height() >= available.height() - 50)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const QString wait = QStringLiteral("Пожалуйста подождите...");
    splash_.showClosing();
    // The splash bar counts down around the save, from 100 to 20 before it and from 20 to 0 after
    // it.
    for (int percent : {100, 90, 80, 40, 30, 20})
        splash_.step(percent, wait);
    saveAtExit();
    for (int percent : {20, 10, 0})
        splash_.step(percent, wait);
    splash_.hide();
    // Always accepted: saveAtExit reports a database failure itself and does not stop the close.
    event->accept();
}

void MainWindow::saveAtExit()
{
    ExitSettings settings;
    settings.lastMode = modes_.CurrentMode();
    // The width is kept as the panel-shown width, so collapsing it again at the
    // next start gives back this very window instead of one 200 pixels narrower.
    const bool collapsed = frame_->collapsed();
    // A collapsed 900-pixel window is saved as 1100, and restoreState collapses it back to 900.
    const int savedWidth = width() + (collapsed ? kCollapseStep : 0);
    settings.placement = {y(), x(), height(), savedWidth, collapsed};
    settings.carId = garage_->carId();
    settings.carColour = garage_->colour();
    results_.StoreKeptResultsBeforeExit();
    // Leaving must never fail: a file that cannot be written is told about, and
    // each statement either happened or did not.
    try {
        // The three writes run in this order. A DatabaseError stops the ones after it, and all
        // three share a single message.
        errorList_.SaveErrorList(context_.db);
        // A changed setting survives a restart, as it does a switch of mode.
        modes_.saveCurrentMode();
        SaveExitSettings(context_.db, settings);
    } catch (const DatabaseError &error) {
        context_.platform.prompts.message(kExitSaveFailed + QStringLiteral("\r\n") + StorageFailureMessage(error));
    }
}

} // namespace tesmi
