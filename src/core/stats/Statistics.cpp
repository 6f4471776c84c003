/*
 * Reads a mode's race results for the charts and summary labels, and deletes a race found by its
 * date for points. LoadModeStatistics walks the results in id order through RunningAverages, so
 * each chart point carries the averages up to that race. DeleteResultByDate checks points, input
 * and the race's existence before asking, then deletes, spends points and, for the regular mode,
 * resets the rank in one transaction.
 */
#include "stats/Statistics.h"

#include "platform/Prompts.h"
#include "progress/ModeSummary.h"
#include "progress/Points.h"
#include "progress/Ranks.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"
#include "util/Formatting.h"

namespace tesmi {

namespace {

QString chartDateLabel(const QString &stored)
{
    // Only the part before the first space is parsed as dd.MM.yyyy and rewritten as dd.MM.yy.; an
    // unparsable date gives an empty label.
    const QDate day = QDate::fromString(stored.section(' ', 0, 0), QStringLiteral("dd.MM.yyyy"));
    return day.isValid() ? day.toString(QStringLiteral("dd.MM.yy.")) : QString();
}

double percent(const QString &text)
{
    // A percentage that does not read counts as 0.
    return ReadMistakesPercent(text.toStdString()).value_or(0);
}

QString deletionQuestion(const QStringList &row)
{
    return QStringLiteral("Вы действительно хотите удалить результат заезда со следующими показателями: \r\n"
                          "скорость: %1\r\nколичество ошибок: %2 ?")
        .arg(row.at(0), row.at(1));
}

} // namespace

ModeStatistics LoadModeStatistics(Database &db, const QString &mode)
{
    ModeStatistics statistics;
    const QString table = ResultsTableName(mode);
    QList<QStringList> rows;
    // A mode without a results table yields no races and zero figures.
    if (db.TableExists(table))
        rows =
            db.Query(QStringLiteral("SELECT speed, errorr, date FROM %1 ORDER BY id").arg(QuoteIdentifier(table))).rows;
    RunningAverages averages;
    int record = 0;
    statistics.races.reserve(rows.size());
    for (const QStringList &row : rows) {
        const int speed = row.at(0).toInt();
        const double mistakes = percent(row.at(1));
        averages.add(speed, mistakes);
        record = std::max(record, speed);
        statistics.races.append(
            {chartDateLabel(row.at(2)), speed, averages.speed(), mistakes, averages.mistakesPercent()});
    }
    const int count = int(rows.size());
    statistics.Label6 = QString::number(averages.speed()) + kSpeedUnit;
    statistics.Label7 = QString::number(count) + ' ' + PluralTexts(QString::number(count));
    statistics.Label8 = QString::number(record) + kSpeedUnit;
    // With no races the text is written out as 0,00 rather than taken from the averages.
    statistics.Label10 = (count > 0 ? averages.mistakes() : QStringLiteral("0,00")) + '%';
    return statistics;
}

QString TotalMileageCaption(int total)
{
    return QString::number(total) + ' ' + PluralTexts(QString::number(total));
}

DeletionOutcome DeleteResultByDate(Database &db, Prompts &prompts, const QString &mode, const QString &typedDate)
{
    DeletionOutcome outcome;
    // Each refusal returns with both flags false and changes nothing.
    if (CurrentPoints(db) < kDeletionPrice) {
        prompts.message(kNotEnoughPointsMessage);
        return outcome;
    }
    if (typedDate.isEmpty()) {
        prompts.message(kEnterDateMessage);
        return outcome;
    }
    const QString table = QuoteIdentifier(ResultsTableName(mode));
    const QueryResult found = db.Query(
        QStringLiteral("SELECT speed, error FROM %1 WHERE date = ? ORDER BY id LIMIT 1").arg(table), {typedDate});
    // Only the first race with that date is shown in the question, though the delete removes every
    // row with it.
    if (found.count() == 0) {
        prompts.message(kNoSuchRaceMessage);
        return outcome;
    }
    // Set before asking, so even a refusal empties the date field.
    outcome.clearField = true;
    if (!prompts.askBeforeDeleting(deletionQuestion(found.rows.front()), kDeletionCaption))
        return outcome;
    {
        // Deletion, the point charge and the rank change commit together or not at all.
        Transaction transaction(db);
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE date = ?").arg(table), {typedDate});
        SpendPoints(db, kDeletionPrice);
        if (mode == kRegularMode) {
            // The rank is recomputed from the best speed left after the delete, read inside the
            // same transaction.
            const int best = ReadModeSummary(db, kRegularMode).ModeBestSpeed;
            SetSetting(db, QStringLiteral("rangob"), RankForSpeed(best));
        }
        transaction.commit();
    }
    outcome.deleted = true;
    prompts.message(kResultDeletedMessage);
    return outcome;
}

} // namespace tesmi
