/*
 * Shows one mode's display settings in a panel laid out at fixed pixel positions, and reports the
 * user's edits as signals. The constructor and buildRows make, place and wire every control.
 * showSettings loads a mode's values with the controls' signals blocked, and settings() reads them
 * back in the same shape. updateLimitRows decides which limit rows, global marks and counter box
 * are shown and how tall the panel is, making the marks and the box only when first needed.
 * counters_ and shownMarks_ hold their values until those widgets exist.
 */
#include "modes/SettingsPanel.h"

#include "app/ClickableLabel.h"
#include "app/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <vector>

namespace tesmi {

namespace {

constexpr int kLeft = 12;
constexpr int kRowHeight = 26;
// Rows start below the caption, which spans 8 to 32; each control is kRowHeight - 4 tall, leaving
// a 4-pixel gap between rows.
constexpr int kFirstRow = 40;
constexpr int kFieldLeft = 116;
constexpr int kFieldWidth = 92;
// The font box starts just after its short caption: the longest family name fits.
constexpr int kFontFieldLeft = 64;
// 240 - 24 = 216: the column of the global marks; the fields end at 116 + 92 = 208, before it.
constexpr int kMarkLeft = SettingsPanel::kWidth - 24;
// Row 10 follows the six check boxes on rows 4 to 9: its top is 40 + 10 × 26 = 300, and the
// 50-pixel box ends at 350, inside kCounterHeight.
constexpr int kCounterRow = 10;

// Row 0 is at 40; row 4, the first check box, is at 40 + 4 × 26 = 144.
int rowTop(int row)
{
    return kFirstRow + row * kRowHeight;
}

// Returns the control it was given, so it can be built inline in a member initialiser list.
template <typename Control> Control *named(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    // Settings never keep the keyboard: keys belong to the race.
    control->setFocusPolicy(Qt::ClickFocus);
    return control;
}

} // namespace

// Every control is made in the initialiser list, parented to the panel; buildRows then places and
// connects them.
SettingsPanel::SettingsPanel(QWidget *parent)
    : QFrame(parent), font_(named(new QComboBox(this), "ComboBox1")),
      textSize_(named(new QSpinBox(this), "RzSpinner1")), fieldSize_(named(new QSpinBox(this), "RzSpinner2")),
      lighting_(named(new QComboBox(this), "ComboBox2")),
      speedometer_(named(new QCheckBox(QStringLiteral("Спидометр"), this), "Speedometr")),
      errorCounter_(named(new QCheckBox(QStringLiteral("Счетчик ошибок"), this), "Errorcount")),
      stopwatch_(named(new QCheckBox(QStringLiteral("Секундомер"), this), "Sekundomer")),
      fieldOnTop_(named(new QCheckBox(QStringLiteral("Игровое поле вверху"), this), "RzCheckBox1")),
      limit_(named(new QCheckBox(QStringLiteral("Лимит ошибок"), this), "limit")),
      limitCount_(named(new QSpinBox(this), "RzSpinner3")),
      finishCounter_(named(new QCheckBox(QStringLiteral("Счетчик доездов"), this), "doezd")),
      globalButton_(named(new QToolButton(this), "SpeedButton1"))
{
    setObjectName(QStringLiteral("Panel3"));
    DecoratePanel(*this);
    SetTextLook(*this, colours::kText);
    auto *title = new QLabel(QStringLiteral("Настройки"), this);
    title->setObjectName(QStringLiteral("settingsCaption"));
    SetTextLook(*title, colours::kHeading, 15, true);
    title->setGeometry(kLeft, 8, 150, 24);
    globalButton_->setToolTip(QStringLiteral("Глобальные настройки"));
    globalButton_->setText(QStringLiteral("⚙"));
    globalButton_->setCheckable(true);
    globalButton_->setGeometry(kMarkLeft - 4, 8, 22, 22);
    // Ticking the gear makes the marks on first use and shows them; unticking hides them.
    connect(globalButton_, &QToolButton::toggled, this, &SettingsPanel::updateLimitRows);
    buildRows();
    // This height matches a panel with the limit off, until showSettings calls updateLimitRows.
    resize(kWidth, kShortHeight);
}

// Each control's own signal is connected before settingsEdited, so for one change its own signal
// reaches receivers first.
void SettingsPanel::buildRows()
{
    const auto caption = [this](const QString &text, int row) {
        auto *label = new QLabel(text, this);
        // Captions span 12 to 112, ending 4 pixels short of the field column at 116.
        label->setGeometry(kLeft, rowTop(row), kFieldLeft - kLeft - 4, kRowHeight - 4);
    };
    caption(QStringLiteral("Шрифт:"), 0);
    caption(QStringLiteral("Размер текста:"), 1);
    caption(QStringLiteral("Размер поля:"), 2);
    caption(QStringLiteral("Подсветка:"), 3);

    font_->addItems(kFontNames);
    lighting_->addItems(kLightingChoices);
    for (QSpinBox *size : {textSize_, fieldSize_})
        size->setRange(1, 35);
    // 50 is only a starting ceiling: showSettings sets each mode's own maximum.
    limitCount_->setRange(0, 50);
    const QList<QWidget *> fields{font_, textSize_, fieldSize_, lighting_};
    for (int row = 0; row < fields.size(); ++row)
        fields[row]->setGeometry(kFieldLeft, rowTop(row), kFieldWidth, kRowHeight - 4);
    // The font box moves left to 64 but keeps the other fields' right edge, 208, so it is 144
    // wide.
    font_->setGeometry(kFontFieldLeft, rowTop(0), kFieldLeft + kFieldWidth - kFontFieldLeft, kRowHeight - 4);
    const QList<QCheckBox *> flags{speedometer_, errorCounter_, stopwatch_, fieldOnTop_, limit_, finishCounter_};
    // Six check boxes on rows 4 to 9, each 200 wide, so they stop 4 pixels before the mark column.
    for (int i = 0; i < flags.size(); ++i)
        flags[i]->setGeometry(kLeft, rowTop(4 + i), kMarkLeft - kLeft - 4, kRowHeight - 4);
    // limit_ is the fifth flag, on row 8; at 114 wide it ends at 126, leaving room for the count
    // box at 146, 62 wide, on the same row.
    limit_->setFixedWidth(kFieldLeft - kLeft + 10);
    limitCount_->setGeometry(kFieldLeft + 30, rowTop(8), kFieldWidth - 30, kRowHeight - 4);

    // activated fires only on a user's choice, not on setCurrentIndex, so loading settings emits
    // no font change.
    connect(font_, &QComboBox::activated, this, [this] { emit fontChanged(font_->currentText()); });
    // valueChanged and toggled fire on programmatic changes too, which is why showSettings blocks
    // them while loading.
    connect(textSize_, &QSpinBox::valueChanged, this, &SettingsPanel::textSizeChanged);
    connect(fieldSize_, &QSpinBox::valueChanged, this, &SettingsPanel::fieldSizeChanged);
    connect(fieldOnTop_, &QCheckBox::toggled, this, &SettingsPanel::fieldPositionChanged);
    connect(lighting_, &QComboBox::activated, this, &SettingsPanel::displayChanged);
    for (QCheckBox *display : {speedometer_, errorCounter_, stopwatch_})
        connect(display, &QCheckBox::toggled, this, &SettingsPanel::displayChanged);
    connect(limit_, &QCheckBox::toggled, this, &SettingsPanel::updateLimitRows);
    connect(finishCounter_, &QCheckBox::toggled, this, &SettingsPanel::updateLimitRows);
    connect(limitCount_, &QSpinBox::valueChanged, this, &SettingsPanel::displayChanged);
    for (QComboBox *box : {font_, lighting_})
        connect(box, &QComboBox::activated, this, &SettingsPanel::settingsEdited);
    for (QSpinBox *spin : {textSize_, fieldSize_, limitCount_})
        connect(spin, &QSpinBox::valueChanged, this, &SettingsPanel::settingsEdited);
    for (QCheckBox *flag : {speedometer_, errorCounter_, stopwatch_, fieldOnTop_, limit_, finishCounter_})
        connect(flag, &QCheckBox::toggled, this, &SettingsPanel::settingsEdited);
}

// Makes the marks once, guarded by the first slot, in the right-hand column from row 0. Mark i is
// named CheckBox(i + 2) and reports itself as i + 2: the first reports 2.
void SettingsPanel::makeMarks()
{
    if (marks_[0])
        return;
    for (int i = 0; i < kMarkCount; ++i) {
        marks_[i] = named(new QCheckBox(this), QStringLiteral("CheckBox%1").arg(i + 2).toLatin1().constData());
        marks_[i]->setGeometry(kMarkLeft, rowTop(i), 20, kRowHeight - 4);
        marks_[i]->setToolTip(QStringLiteral("Общая настройка для всех режимов"));
        // The state showSettings stored, which may have come before the marks existed.
        marks_[i]->setChecked(shownMarks_[std::size_t(i)]);
        connect(marks_[i], &QCheckBox::toggled, this, [this, i](bool on) { emit globalMarkToggled(i + 2, on); });
    }
}

void SettingsPanel::makeCounterBox()
{
    if (counterBox_)
        return;
    counterBox_ = new QFrame(this);
    sessionFinished_ = new QLabel(counterBox_);
    sessionStarted_ = new QLabel(counterBox_);
    totalFinished_ = new QLabel(counterBox_);
    totalStarted_ = new QLabel(counterBox_);
    sessionCaption_ = new QLabel(counterBox_);
    totalCaption_ = new QLabel(counterBox_);
    counterBox_->setObjectName(QStringLiteral("RzPanel4"));
    DecoratePanel(*counterBox_, {QColor(0xf3, 0xf6, 0xfa), colours::kLightFrame, 4});
    // A little wider than the settings above it, so that "[33,33%] Все время"
    // fits between the numbers and the reset icon.
    const int boxWidth = kWidth - 16;
    // At x 8 and 224 wide, the box ends 8 pixels inside the panel's right edge.
    counterBox_->setGeometry(8, rowTop(kCounterRow), boxWidth, 50);
    const QList<QLabel *> numbers{sessionFinished_, sessionStarted_, totalFinished_, totalStarted_};
    const char *names[] = {"Label30", "Label31", "Label33", "Label35"};
    // "finished / started  [percent] caption" on each line.
    for (int i = 0; i < numbers.size(); ++i) {
        // Even indexes are finished counts, right-aligned from 2 to 36 against the slash; odd ones
        // are started counts, left-aligned from 44. i / 2 picks the line: indexes 0 and 1 at top
        // 3, 2 and 3 at top 25.
        const bool finished = i % 2 == 0;
        numbers[i]->setObjectName(QString::fromLatin1(names[i]));
        numbers[i]->setAlignment((finished ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        numbers[i]->setGeometry(finished ? 2 : 44, 3 + (i / 2) * 22, 34, 20);
    }
    for (int line = 0; line < 2; ++line) {
        auto *slash = new QLabel(QStringLiteral("/"), counterBox_);
        slash->setAlignment(Qt::AlignCenter);
        slash->setGeometry(36, 3 + line * 22, 8, 20);
    }
    // 224 - 16 = 208: the 14-wide reset icons sit there, and the captions run from 80 to 2 pixels
    // before them, 126 wide.
    const int resetLeft = boxWidth - 16;
    sessionCaption_->setObjectName(QStringLiteral("Label36"));
    totalCaption_->setObjectName(QStringLiteral("Label37"));
    for (QLabel *caption : {sessionCaption_, totalCaption_}) {
        SetTextLook(*caption, colours::kMuted, 12);
        caption->setGeometry(80, caption == sessionCaption_ ? 3 : 25, resetLeft - 2 - 80, 20);
    }
    const char *resetNames[] = {"Image15", "Image16"};
    for (int line = 0; line < 2; ++line) {
        auto *reset = new ClickableLabel(QStringLiteral("↺"), counterBox_);
        reset->setObjectName(QString::fromLatin1(resetNames[line]));
        reset->setToolTip(QStringLiteral("Сбросить счетчик"));
        reset->setLinkColours(colours::kFaint, colours::kHover);
        reset->setGeometry(resetLeft, 3 + line * 22, 14, 20);
        connect(reset, &ClickableLabel::clicked, this, [this, line] { emit countersReset(line == 0); });
    }
    // Shows counters stored by showCounters before the box existed.
    fillCounters();
}

// The count box and the finish counter show only with the limit on, and the counter box only when
// the finish counter is also ticked. Example: limit on and finish counter off gives height 311;
// limit off gives 285 whatever the finish counter says.
void SettingsPanel::updateLimitRows()
{
    const bool limited = limit_->isChecked();
    limitCount_->setVisible(limited);
    finishCounter_->setVisible(limited);
    const bool counted = limited && finishCounter_->isChecked();
    if (counted)
        makeCounterBox();
    if (counterBox_)
        counterBox_->setVisible(counted);
    if (globalButton_->isChecked())
        makeMarks();
    // A mark shows beside its setting only while the setting itself is shown.
    for (int i = 0; i < kMarkCount && marks_[i]; ++i)
        marks_[i]->setVisible(globalButton_->isChecked() && (i != kMarkCount - 1 || limited));
    resize(kWidth, !limited ? kShortHeight : finishCounter_->isChecked() ? kCounterHeight : kLimitHeight);
    // Emitted on every call, even when the height stays the same.
    emit heightChanged();
}

void SettingsPanel::showSettings(const ModeSettings &settings, const GlobalMarks &marks, int limitMaximum,
                                 bool limitForced)
{
    // Loading settings is not a user's change: no handler side effects twice.
    const QList<QObject *> controls{font_,      textSize_,   fieldSize_, lighting_,   speedometer_,  errorCounter_,
                                    stopwatch_, fieldOnTop_, limit_,     limitCount_, finishCounter_};
    // One blocker per control and per existing mark; each unblocks its object when destroyed.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(controls.size() + kMarkCount);
    for (QObject *control : controls)
        blockers.emplace_back(control);
    for (QCheckBox *mark : marks_) {
        if (mark)
            blockers.emplace_back(mark);
    }

    // A stored number outside the list is clamped: 99 picks the last font, -1 the first.
    font_->setCurrentIndex(std::clamp(settings.number(Setting::FontNumber), 0, int(kFontNames.size()) - 1));
    textSize_->setValue(settings.number(Setting::TextSize));
    fieldSize_->setValue(settings.number(Setting::PoleSize));
    const qsizetype lighting = kLightingChoices.indexOf(settings.text(Setting::Lighting));
    // Highlighting is stored as text; a text not among kLightingChoices shows as the last choice.
    lighting_->setCurrentIndex(lighting >= 0 ? int(lighting) : int(kLightingChoices.size()) - 1);
    speedometer_->setChecked(settings.flag(Setting::Speedometr));
    errorCounter_->setChecked(settings.flag(Setting::Errors));
    stopwatch_->setChecked(settings.flag(Setting::Sekundometr));
    fieldOnTop_->setChecked(settings.flag(Setting::PolePoz));
    limit_->setChecked(settings.flag(Setting::LimitErrors));
    limit_->setEnabled(!limitForced);
    // The mode's own maximum first: the last mode's would clip this one's value.
    limitCount_->setMaximum(limitMaximum);
    limitCount_->setValue(settings.number(Setting::LimitKol));
    finishCounter_->setChecked(settings.flag(Setting::Doezd));
    // Kept so that marks made later by makeMarks show these values.
    shownMarks_ = marks;
    for (int i = 0; i < kMarkCount && marks_[i]; ++i)
        marks_[i]->setChecked(marks[std::size_t(i)]);
    // Unblocks first; limit_'s toggled was blocked and did not run updateLimitRows, so it is
    // called here to fit the rows and height to the loaded values.
    blockers.clear();
    updateLimitRows();
}

// Font is stored as an index and highlighting as its text, the shapes showSettings reads.
ModeSettings SettingsPanel::settings() const
{
    ModeSettings settings;
    settings.setNumber(Setting::FontNumber, font_->currentIndex());
    settings.setNumber(Setting::TextSize, textSize_->value());
    settings.setNumber(Setting::PoleSize, fieldSize_->value());
    settings.setText(Setting::Lighting, lighting_->currentText());
    settings.setFlag(Setting::Speedometr, speedometer_->isChecked());
    settings.setFlag(Setting::Errors, errorCounter_->isChecked());
    settings.setFlag(Setting::Sekundometr, stopwatch_->isChecked());
    settings.setFlag(Setting::PolePoz, fieldOnTop_->isChecked());
    settings.setFlag(Setting::LimitErrors, limit_->isChecked());
    settings.setNumber(Setting::LimitKol, limitCount_->value());
    settings.setFlag(Setting::Doezd, finishCounter_->isChecked());
    return settings;
}

void SettingsPanel::showCounters(const RaceCounters &counters)
{
    // Stored first, so a counter box made later shows these numbers.
    counters_ = counters;
    if (counterBox_)
        fillCounters();
}

void SettingsPanel::fillCounters()
{
    // Called only once makeCounterBox has made these labels.
    sessionFinished_->setNum(counters_.SessionFinished);
    sessionStarted_->setNum(counters_.SessionStarted);
    totalFinished_->setNum(counters_.TotalFinished);
    totalStarted_->setNum(counters_.TotalStarted);
    sessionCaption_->setText(SessionCaption(counters_));
    totalCaption_->setText(TotalCaption(counters_));
}

void SettingsPanel::setRaceLocked(bool locked)
{
    // Only these two lock; sizes, display flags and the limit stay editable.
    font_->setEnabled(!locked);
    lighting_->setEnabled(!locked);
}

} // namespace tesmi
