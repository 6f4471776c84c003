#pragma once

#include "progress/ModeSummary.h"
#include "race/RaceOutcome.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tesmi {

class Database;
class Guard;
class ModeSession;
class Prompts;

inline const QString kMarathonMode = QStringLiteral("Марафон");
inline constexpr int kImplausibleSpeed = 1200; // зн/мин no fair race reaches outside Марафон
inline constexpr qint64 kRankBonus = 10000;
inline constexpr qint64 kCancelPrice = 3000;

inline const QString kImplausibleSpeedMessage = QStringLiteral(
    "Не стоит так откровенно пользоваться уязвимостями программы.\r\nВсе результаты по данному режиму были удалены.");
inline const QString kCancelQuestion =
    QStringLiteral("За отмену результата с вас спишется 3000 очков.\r\nВы хотите отменить результат?");
inline const QString kCancelCaption = QStringLiteral("Отмена результата");
inline const QString kTooFewPointsMessage = QStringLiteral("У вас недостаточное количество очков");
inline const QString kResultKeptMessage = QStringLiteral(
    "Результат заезда пока не записан: программа хранит его и запишет после следующего заезда или при выходе.");
inline const QString kKeptResultsQuestion =
    QStringLiteral("Не удалось записать результаты заездов, которые программа хранила (%1). Повторить попытку?\r\n%2");
inline const QString kKeptResultsWaitNote =
    QStringLiteral("Если отказаться, программа запишет их при следующем запуске: они сохранены в файле %1.");
inline const QString kKeptResultsLostNote = QStringLiteral(
    "Сохранить их в отдельный файл тоже не удалось, поэтому если отказаться, эти результаты будут потеряны.");
inline const QString kBookMarathonDoneMessage = QStringLiteral("Поздравляем! Вы успешно закончили книгомарафон!");
inline const QString kCrunchCourseDoneMessage = QStringLiteral(
    "Примите поздравления!\r\nВы прошли все упражнения для своего ранга\r\nи теперь вам следует повысить ранг в "
    "режиме Обычный,\r\nпосле чего ХРУСТяшки снова ждут вас :)");
inline const QString kLearningCourseDoneMessage = QStringLiteral(
    "Примите поздравления!\r\nВы прошли все упражнения и теперь знаете азы слепой печати.\r\nВ дальнейшем вам "
    "следует просто наращивать скорость,\r\nиспользуя другие режимы тренажера.\r\nНастоятельно рекомендуем "
    "потренировать словарь \r\n\"Самые частые слова\".");

// The captions of the result panel Panel2.
struct ResultPanelValues {
    QString Label5; // speed
    QString Label3; // minutes and seconds, "nn:ss"
    QString Label4; // "." and the tenths of a second
    QString Label7; // mistakes
    QString Label9; // their word and " ("
    QString Label8; // mistakes per hundred characters, two decimals
};

ResultPanelValues ResultPanelFor(const RaceOutcome &outcome, int marathonMinutes, const Guard &guard);

// What storing a result found: a new speed record, and the messages it earned
// (rank-ups, exercises, a finished book marathon), in the order to show them.
struct RecordReport {
    bool record = false;
    QStringList messages;
    int speed = 0;
};

// What a finished race leaves for the main window to show.
struct FinishReport {
    ResultPanelValues panel;
    bool countersChanged = false;       // redraw the finish counters
    bool record = false;                // show rek and start Timer8
    bool cancelVisible = false;         // SpeedButton2
    std::optional<SummaryView> summary; // none after an error-work race, which changes nothing
    QStringList messages;               // shown one by one once the panel is up
};

struct CancelReport {
    bool cancelled = false; // show RzPanel5, hide SpeedButton2
    std::optional<SummaryView> summary;
};

// A finished race as it goes to the file: its row when it is recorded, and the
// points it earns, written together or not at all.
struct RaceToStore {
    QString mode;
    QStringList row; // time, speed, errorr, date, error; empty for a race that is not recorded
    qint64 points = 0;
};

// What happens once a race is over: points, the stored result, records, rank-ups
// and the progress of books, memorisation sets and exercise courses.
class RaceResults {
public:
    RaceResults(Database &db, ModeSession &session, const Guard &guard, Prompts &prompts);

    // Everything the end of a race changes. Whatever the report shows is already
    // committed to the database, except a result the file cannot take now (busy,
    // full): that one is kept, the report says so, and it is written at the next
    // chance.
    FinishReport FinishRace(const RaceOutcome &outcome);
    // Stores a counted race with the points it earns and moves the mode's
    // progressions. A speed no fair race reaches wipes the mode's results and ends
    // the program instead.
    RecordReport RecordResult(const RaceOutcome &outcome);
    // Takes the last result of the current mode back for kCancelPrice points.
    CancelReport CancelResult();

    // Results kept because the file could not take them, oldest first.
    const QList<RaceToStore> &keptResults() const { return kept_; }
    // Where kept results wait from one run to the next: a file of their own in
    // the first of these folders that takes it.
    void keepResultsIn(const QStringList &folders) { keptFolders_ = folders; }
    // At start-up: the results a former run left waiting are kept again and
    // written now, once; while the file cannot take them they keep waiting.
    void StoreResultsOfLastRun();
    // Writes the kept results; fails (DatabaseError) while the file still cannot
    // take them, keeping those not yet written (in their waiting file as well).
    void StoreKeptResults();
    // At the end of the run: writes the kept results, asking whether to try again
    // while that fails; the results wait in their own file, synced before the
    // question, for the next start.
    void StoreKeptResultsBeforeExit();

private:
    // Where a book stood before a race moved it, so that cancelling can put it back.
    struct BookPlace {
        QString mode;
        int position = 0;
        int rounds = 0;
    };

    bool countFinish(const RaceOutcome &outcome);
    void refuseImplausibleSpeed(const RaceOutcome &outcome);
    [[noreturn]] void wipeResults(const QString &mode);
    int bestSpeed(const QString &mode);
    RaceToStore raceToStore(const RaceOutcome &outcome);
    // The race's row and points, within a transaction the caller holds.
    void writeRace(const RaceToStore &race);
    void store(const RaceToStore &race);
    // The stored half of RecordResult: the row, its points and any rank bonus in
    // one transaction.
    RecordReport storeRecorded(const RaceOutcome &outcome, RaceToStore race);
    void finishStoredRace(const RaceOutcome &outcome, const std::optional<RecordReport> &recorded,
                          FinishReport &report);
    void moveProgression(const RaceOutcome &outcome, int speed, QStringList &messages);
    void moveMemorisation(const RaceOutcome &outcome);
    void moveExercise(int speed, int errors, QStringList &messages);
    void putBookBack();
    SummaryView refreshSummary();
    int modeSetting(const char *column);
    void setModeSetting(const char *column, int value);

    Database &db_;
    ModeSession &session_;
    const Guard &guard_;
    Prompts &prompts_;
    std::optional<BookPlace> lastBookPlace_;
    QList<RaceToStore> kept_;
    QStringList keptFolders_;
    QString keptFile_; // where the kept results wait; empty while they wait nowhere
};

} // namespace tesmi
