/*
 * Holds the main window's mode state and moves it between modes through the storage helpers: the
 * current mode, its kind, display settings, global marks, race counters, the regular rank and the
 * marathon length. start sets only the marks and the rank. SwitchMode saves the mode being left
 * unless at start-up. It then loads the new mode's settings, kind and counters and tells the
 * window what to show. ReturnToDefaultMode reloads Обычный's own state first, so the save inside
 * that switch writes nothing of the removed mode.
 */
#include "modes/ModeSession.h"

#include "modes/ModeCatalog.h"
#include "platform/Prompts.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Settings.h"
#include "util/Formatting.h"

namespace tesmi {

namespace {

QString counterCaption(int finished, int started, const QString &suffix)
{
    // With nothing started the caption reads 100%, which also avoids dividing by zero; 3 finished
    // of 4 started gives 75 with two decimals.
    if (started == 0)
        return QStringLiteral("[100%] ") + suffix;
    return QStringLiteral("[") + FormatFixed(double(finished) / started * 100, 2) + QStringLiteral("%] ") + suffix;
}

} // namespace

std::optional<int> MarathonMinutesForCode(const QString &code)
{
    bool ok = false;
    const int value = code.toInt(&ok);
    // Code "2" gives (2 + 1) × 5 = 15 minutes; "6", "-1" or "abc" give no length.
    if (!ok || value < 0 || value > 5)
        return std::nullopt;
    return (value + 1) * 5;
}

QString DurationCode(int minutes)
{
    // 15 minutes give "2"; the division truncates, so 17 gives "2" too.
    return QString::number(minutes / 5 - 1);
}

ModeKind LoadModeKind(Database &db, const QString &mode)
{
    ModeKind kind;
    kind.ModeType = GetModeSetting(db, mode, QStringLiteral("type"));
    kind.ModeSubtype = GetModeSetting(db, mode, QStringLiteral("subtype"));
    // Any other subtype keeps both memorisation fields at 0.
    if (kind.ModeSubtype == QStringLiteral("zubr")) {
        kind.ZubrRounds = GetModeSetting(db, mode, QStringLiteral("prohod")).toInt();
        kind.ZubrSpeedLimit = GetModeSetting(db, mode, QStringLiteral("limitspeed")).toInt();
    }
    return kind;
}

RaceCounters LoadRaceCounters(Database &db, const QString &mode)
{
    // A dictionary from elsewhere may keep no counters; it has counted nothing yet.
    const auto read = [&](const char *column) {
        try {
            return GetModeSetting(db, mode, QString::fromLatin1(column)).toInt();
        } catch (const DatabaseError &) {
            return 0;
        }
    };
    return {read("tek_doehano"), read("tek_bylo"), read("all_doehano"), read("all_bylo")};
}

void SaveRaceCounters(Database &db, const QString &mode, const RaceCounters &c)
{
    SetModeSettings(db, mode,
                    {{"tek_doehano", QString::number(c.SessionFinished)},
                     {"tek_bylo", QString::number(c.SessionStarted)},
                     {"all_doehano", QString::number(c.TotalFinished)},
                     {"all_bylo", QString::number(c.TotalStarted)}});
}

QString SessionCaption(const RaceCounters &c)
{
    return counterCaption(c.SessionFinished, c.SessionStarted, QStringLiteral("Сеанс"));
}

QString TotalCaption(const RaceCounters &c)
{
    return counterCaption(c.TotalFinished, c.TotalStarted, QStringLiteral("Все время"));
}

QString ModeLabelColour(const QString &mode, const QString &type)
{
    // Each later rule wins over the earlier ones.
    QString colour = mode == kCrunchMode ? QStringLiteral("#008040") : QStringLiteral("#524CA7");
    if (mode == kRegularMode)
        colour = QStringLiteral("#000000");
    if (mode == kErrorlessMode)
        colour = QStringLiteral("#4692AA");
    // A marathon named kLettersMode still ends up #B55900, because the letters rule comes later.
    if (type == QStringLiteral("marathon"))
        colour = QStringLiteral("#D43E68");
    if (mode == kLettersMode || mode == kEnglishLettersMode)
        colour = QStringLiteral("#B55900");
    if (mode == kDigitsMode)
        colour = QStringLiteral("#777777");
    if (mode == kSprintMode)
        colour = QStringLiteral("#833F3A");
    if (mode == kLearningMode)
        colour = QStringLiteral("#FF0000");
    return colour;
}

bool ShowsTopButton(const QString &mode)
{
    static const QStringList modes{kErrorlessMode, kShortTextsMode,     kRegularMode,  kMiniMarathonMode,
                                   kCrunchMode,    kRegularEnglishMode, kFrequencyMode};
    return modes.contains(mode);
}

ModeSession::ModeSession(Database &db, Prompts &prompts) : db_(db), prompts_(prompts) {}

void ModeSession::start(const QString &mode)
{
    // Settings, kind and counters are left untouched here; a switch loads them.
    marks_ = LoadGlobalMarks(db_);
    regularRank_ = GetSetting(db_, QStringLiteral("rangob"));
    rankCaption_ = regularRank_;
    currentMode_ = mode;
}

void ModeSession::loadSettings(const QString &mode)
{
    // A missing or bad duration code keeps the minutes already held, which start at 5.
    if (GetModeSetting(db_, mode, QStringLiteral("type")) == QStringLiteral("marathon"))
        marathonMinutes_ =
            MarathonMinutesForCode(GetModeSetting(db_, mode, QStringLiteral("duration"))).value_or(marathonMinutes_);
    settings_ = LoadModeSettings(db_, mode, marks_);
    // Безошибочный always races with the limit on, and at most one mistake.
    if (mode == kErrorlessMode) {
        settings_.setFlag(Setting::LimitErrors, true);
        // A stored limit of 3 becomes 1; 0 stays 0.
        settings_.setNumber(Setting::LimitKol, std::min(settings_.number(Setting::LimitKol), 1));
    }
}

void ModeSession::saveCurrentMode()
{
    // The rank is stored only for Обычный, and regularRank_ follows it so that a later
    // ReturnToDefaultMode restores this value.
    if (currentMode_ == kRegularMode) {
        SetSetting(db_, QStringLiteral("rangob"), rankCaption_);
        regularRank_ = rankCaption_;
    }
    SaveModeSettings(db_, currentMode_, marks_, settings_);
    SaveRaceCounters(db_, currentMode_, counters_);
}

SwitchOutcome ModeSession::SwitchMode(const QString &chosen, bool atStart)
{
    SwitchOutcome outcome;
    outcome.mode = chosen;
    if (chosen == kCrunchMode) {
        // With fewer than 10 Обычный results the user is told, Обычный becomes the target, and the
        // rest of the switch works on it.
        if (CountResults(db_, kRegularMode) < 10) {
            prompts_.message(kCrunchGateMessage);
            outcome.mode = kRegularMode;
        }
    }
    outcome.clearExerciseNote = outcome.mode != kCrunchMode;
    outcome.topButtonVisible = ShowsTopButton(outcome.mode);
    // Saving writes what is held for currentMode_, so it must run before anything of the new mode
    // is loaded.
    if (!atStart)
        saveCurrentMode();
    loadSettings(outcome.mode);
    currentMode_ = outcome.mode;
    kind_ = LoadModeKind(db_, currentMode_);
    outcome.labelColour = ModeLabelColour(currentMode_, kind_.ModeType);
    counters_ = LoadRaceCounters(db_, currentMode_);
    outcome.limitMaximum = currentMode_ == kErrorlessMode ? 1 : 50;
    return outcome;
}

SwitchOutcome ModeSession::ReturnToDefaultMode()
{
    // The caption still shows the rank of the mode left; what the switch stores
    // as Обычный's rank must be Обычный's own.
    if (currentMode_ != kRegularMode)
        rankCaption_ = regularRank_;
    // Обычный's marks, settings and counters are loaded and made current, so the save inside
    // SwitchMode writes them back unchanged.
    marks_ = LoadGlobalMarks(db_);
    currentMode_ = kRegularMode;
    loadSettings(kRegularMode);
    counters_ = LoadRaceCounters(db_, kRegularMode);
    return SwitchMode(kRegularMode);
}

void ModeSession::reloadRegularRank()
{
    regularRank_ = GetSetting(db_, QStringLiteral("rangob"));
}

void ModeSession::setGlobalMark(int mark, bool on)
{
    // Marks run from 2 to 11, so mark 2 sits at index 0.
    marks_[mark - 2] = on;
    StoreGlobalMark(db_, mark, on);
}

} // namespace tesmi
