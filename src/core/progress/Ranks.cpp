/*
 * Turns speeds into rank names through a table of lower bounds, and picks the congratulations that
 * a new best speed earns. RankForSpeed and OverallRank walk the steps upward and keep the last
 * step whose lower bound the value reaches, so the table must stay sorted by speed. OverallRank
 * stops one step short of the top. ShowRank uses the next-rank table only in the crunch mode.
 * RankUpMessages tests every row on its own and returns each message whose band the jump enters.
 */
#include "progress/Ranks.h"

#include "modes/ModeSession.h"

#include <array>
#include <climits>
#include <span>

namespace tesmi {

namespace {

struct RankStep {
    int lowestSpeed;
    const char *name;
};

// Kept in ascending lowestSpeed, because a later matching step overwrites an earlier one in the
// loops below. For example, speed 250 matches 0, 100 and 200, and ends on Таксист.
constexpr std::array<RankStep, 10> kRanks{{
    {0, "Новичок"},
    {100, "Любитель"},
    {200, "Таксист"},
    {300, "Профи"},
    {400, "Гонщик"},
    {500, "Маньяк"},
    {600, "Супермен"},
    {700, "Кибергонщик"},
    {800, "Экстракибер"},
    {900, "Тахион"},
}};

// The rank after each regular rank, as the ХРУСТяшки caption names it.
struct NextRank {
    const char *regular;
    const char *shown;
};

// Тахион has no row, so for a regular rank of Тахион, or any text not listed, ShowRank falls back
// to the rank of the best speed.
constexpr std::array<NextRank, 9> kNextRanks{{
    {"Новичок", "Любителя"},
    {"Любитель", "Таксист"},
    {"Таксист", "Профи"},
    {"Профи", "Гонщик"},
    {"Гонщик", "Маньяк"},
    {"Маньяк", "Супермен"},
    {"Супермен", "Кибергонщик"},
    {"Кибергонщик", "Экстракибер"},
    {"Экстракибер", "Тахион"},
}};

// A new best in [lowest, highest] after an old best below `lowest` earns the
// message. Some rows have no upper end, so one jump can match two rows.
struct RankUp {
    int lowest;
    int highest;
    const char *message;
};

// Rows are checked independently, in this order. Going from 50 to 750 matches the 100–INT_MAX row
// and the 700–INT_MAX row but not 300–399, so it gives the Любитель and Кибергонщик messages.
constexpr std::array<RankUp, 8> kRankUps{{
    {100, INT_MAX, "Поздравляем с получением нового ранга! Теперь вы Любитель!"},
    {200, 299, "Поздравляем с получением нового ранга! Теперь вы Таксист!"},
    {300, 399, "Поздравляем с получением нового ранга! Теперь вы Профи!"},
    {400, 499, "Поздравляем с получением нового ранга! Теперь вы Гонщик!"},
    {500, 599, "Поздравляем с получением нового ранга! Теперь вы Маньяк!"},
    {600, 699, "Поздравляем с получением нового ранга! Теперь вы Супермен!"},
    {700, INT_MAX, "Поздравляем с получением нового ранга! Теперь вы Кибергонщик!"},
    {800, INT_MAX, "Поздравляем с получением нового ранга! Теперь вы Экстракибер!"},
}};

} // namespace

QString RankForSpeed(int speed)
{
    // A negative speed reaches no lower bound and keeps the first rank.
    const char *rank = kRanks.front().name;
    for (const RankStep &step : kRanks) {
        if (speed >= step.lowestSpeed)
            rank = step.name;
    }
    return QString::fromUtf8(rank);
}

QString OverallRank(double average)
{
    // The profile's table has no Тахион, the last step.
    const char *rank = kRanks.front().name;
    // Dropping the last step caps the result: an average of 950.5 reads Экстракибер.
    for (const RankStep &step : std::span(kRanks).first(kRanks.size() - 1)) {
        if (average >= step.lowestSpeed)
            rank = step.name;
    }
    return QString::fromUtf8(rank);
}

QString ShowRank(int bestSpeed, const QString &mode, const QString &regularRank)
{
    if (mode == kCrunchMode) {
        for (const NextRank &next : kNextRanks) {
            // Compared as exact text, so any difference in spelling or case finds no row.
            if (regularRank == QString::fromUtf8(next.regular))
                return QString::fromUtf8(next.shown);
        }
    }
    return RankForSpeed(bestSpeed);
}

QStringList RankUpMessages(int oldBest, int newBest)
{
    QStringList messages;
    for (const RankUp &row : kRankUps) {
        if (newBest >= row.lowest && newBest <= row.highest && oldBest < row.lowest)
            messages << QString::fromUtf8(row.message);
    }
    return messages;
}

} // namespace tesmi
