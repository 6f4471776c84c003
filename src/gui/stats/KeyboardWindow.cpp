/*
 * Builds the modal "Клавиатура" dialog and shows a KeyFigures snapshot in it. The owner reads
 * period() for the chosen date range and mode, loads figures and passes them to showFigures.
 * showFigures stores them and fills the picture, the three lists and the two day charts. A change
 * of period or mode only emits periodChanged, so the figures are read again. A change of layout or
 * colouring redraws the picture from the stored figures without reading anything. The practice
 * button only emits practiceRequested.
 */
#include "stats/KeyboardWindow.h"

#include "app/Style.h"
#include "stats/RaceChart.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tesmi {

namespace {

// Item 0 of the mode box; index 0 means no mode filter in period() and in setModes.
const QString kAllModes = QStringLiteral("Все режимы");
// The periods offered, with their length in days (0: all of it).
const QList<std::pair<QString, int>> kPeriods{
    {QStringLiteral("Всё время"), 0}, {QStringLiteral("30 дней"), 30}, {QStringLiteral("7 дней"), 7}};
// Day, month and two-digit year written under each chart point.
const QString kDayLabelForm = QStringLiteral("dd.MM.yy");

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    SetTextLook(*label, colours::kHeading, 0, true);
    return label;
}

QListWidget *list(const char *name, QWidget *parent)
{
    auto *widget = new QListWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    // The lists only display text: they take no selection and no keyboard focus.
    widget->setSelectionMode(QAbstractItemView::NoSelection);
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

void fill(QListWidget &list, const QStringList &lines)
{
    list.clear();
    // An empty list shows a single kNoFiguresYet line instead of staying blank.
    list.addItems(lines.isEmpty() ? QStringList{kNoFiguresYet} : lines);
}

// The values of the days and their running average, for one chart.
void chartDays(RaceChart &chart, const QList<DayFigure> &days, double (*value)(const CharTally &))
{
    QList<QPointF> values, averages;
    QStringList labels;
    double sum = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const double dayValue = value(days[i].tally);
        sum += dayValue;
        // Days are placed by their index, so gaps between dates do not show as gaps along the
        // axis.
        values << QPointF(double(i), dayValue);
        // The average is cumulative from the first day, not a moving window: values 200, 300 and
        // 250 give averages 200, 250 and 250.
        averages << QPointF(double(i), sum / double(i + 1));
        labels << days[i].day.toString(kDayLabelForm);
    }
    chart.setRaces(values, averages, labels);
}

double daySpeed(const CharTally &tally)
{
    // Adapts SpeedEquivalent to the double-returning function type that chartDays takes, which
    // Accuracy matches as it is.
    return SpeedEquivalent(tally);
}

} // namespace

KeyboardWindow::KeyboardWindow(QWidget *parent)
    : QDialog(parent), periods_(new QComboBox(this)), modes_(new QComboBox(this)), layouts_(new QComboBox(this)),
      colouring_(new QButtonGroup(this)), picture_(new KeyboardPicture(this)), weakKeys_(list("weakKeys", this)),
      confusions_(list("confusions", this)), slowPairs_(list("slowPairs", this)),
      speeds_(new RaceChart(QStringLiteral("keySpeedChart"), QStringLiteral("daySpeed"),
                            QStringLiteral("daySpeedAverage"), this)),
      accuracy_(new RaceChart(QStringLiteral("keyAccuracyChart"), QStringLiteral("dayAccuracy"),
                              QStringLiteral("dayAccuracyAverage"), this)),
      practice_(new QPushButton(QStringLiteral("Тренировать слабые места"), this))
{
    setObjectName(QStringLiteral("KeyboardWindow"));
    setWindowTitle(QStringLiteral("Клавиатура"));
    SetBackground(*this, colours::kPanel);
    setModal(true);
    setMinimumSize(980, 600);
    practice_->setObjectName(QStringLiteral("practiceWeakSpots"));
    StyleRaceButton(*practice_);
    // The button only signals; building and starting the practice is left to whoever listens.
    connect(practice_, &QPushButton::clicked, this, &KeyboardWindow::practiceRequested);

    auto *top = new QHBoxLayout;
    top->addWidget(picture_, 3);
    auto *weak = new QVBoxLayout;
    weak->addWidget(heading(QStringLiteral("Слабые клавиши"), this));
    weak->addWidget(weakKeys_);
    top->addLayout(weak, 2);

    auto *bottom = new QHBoxLayout;
    // The bottom row splits 5 to 4 between lists and charts, and the top splits 3 to 2 between
    // picture and weak keys. Both rows get the same stretch.
    bottom->addWidget(buildLists(), 5);
    bottom->addWidget(buildCharts(), 4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildChoices());
    layout->addLayout(top, 1);
    layout->addLayout(bottom, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(practice_);
    layout->addLayout(buttons);
}

QWidget *KeyboardWindow::buildChoices()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    periods_->setObjectName(QStringLiteral("period"));
    // Each period keeps its length in days as item data, which period() reads back.
    for (const auto &[caption, days] : kPeriods)
        periods_->addItem(caption, days);
    modes_->setObjectName(QStringLiteral("mode"));
    modes_->setMinimumWidth(200);
    layouts_->setObjectName(QStringLiteral("layout"));
    // Item 0 is the Russian layout and item 1 the English one; showKeyboard relies on this order.
    layouts_->addItems({RussianLayout().name, EnglishLayout().name});
    row->addWidget(new QLabel(QStringLiteral("Период:"), box));
    row->addWidget(periods_);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Режим:"), box));
    row->addWidget(modes_);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Раскладка:"), box));
    row->addWidget(layouts_);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Цвет клавиш:"), box));
    const auto addColouring = [&](const QString &caption, const char *name, KeyboardPicture::Colouring colouring) {
        auto *button = new QRadioButton(caption, box);
        button->setObjectName(QString::fromLatin1(name));
        // Each button's id is its Colouring value, so checkedId() converts straight back in
        // showKeyboard.
        colouring_->addButton(button, int(colouring));
        row->addWidget(button);
    };
    addColouring(QStringLiteral("точность"), "byAccuracy", KeyboardPicture::Colouring::Accuracy);
    addColouring(QStringLiteral("скорость"), "bySpeed", KeyboardPicture::Colouring::Speed);
    // Checking accuracy here means checkedId() already holds a Colouring value the first time
    // showKeyboard runs.
    colouring_->button(int(KeyboardPicture::Colouring::Accuracy))->setChecked(true);
    row->addStretch();

    // activated fires only on the user's choice, not on setCurrentIndex in setModes or
    // setCurrentText in chooseLayout, so filling the boxes triggers no reload.
    connect(periods_, &QComboBox::activated, this, &KeyboardWindow::periodChanged);
    connect(modes_, &QComboBox::activated, this, &KeyboardWindow::periodChanged);
    connect(layouts_, &QComboBox::activated, this, &KeyboardWindow::showKeyboard);
    connect(colouring_, &QButtonGroup::idClicked, this, &KeyboardWindow::showKeyboard);
    return box;
}

QWidget *KeyboardWindow::buildLists()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(heading(QStringLiteral("Частые замены"), box), 0, 0);
    grid->addWidget(confusions_, 1, 0);
    grid->addWidget(heading(QStringLiteral("Медленные пары букв"), box), 0, 1);
    grid->addWidget(slowPairs_, 1, 1);
    return box;
}

QWidget *KeyboardWindow::buildCharts()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    speeds_->setMinimumHeight(90);
    accuracy_->setMinimumHeight(90);
    // Accuracy cannot pass 100 %, so the scale may stop there instead of adding headroom.
    accuracy_->setValueCeiling(100);
    column->addWidget(heading(QStringLiteral("Скорость по дням, зн/мин"), box));
    column->addWidget(speeds_, 1);
    column->addWidget(heading(QStringLiteral("Точность по дням, %"), box));
    column->addWidget(accuracy_, 1);
    return box;
}

void KeyboardWindow::setModes(const QStringList &modes)
{
    // The chosen mode is remembered by name, because the new list may add, drop or reorder modes.
    const QString chosen = modes_->currentIndex() > 0 ? modes_->currentText() : QString();
    modes_->clear();
    modes_->addItem(kAllModes);
    modes_->addItems(modes);
    // indexOf gives -1 when the mode is gone or none was chosen, which lands on item 0, all modes;
    // otherwise the +1 steps over that first item.
    modes_->setCurrentIndex(std::max(0, int(modes.indexOf(chosen)) + 1));
}

void KeyboardWindow::chooseLayout(const KeyboardLayout &layout)
{
    // Picks the item with exactly this name; a name the box lacks leaves the current choice as it
    // was.
    layouts_->setCurrentText(layout.name);
}

KeyPeriod KeyboardWindow::period(const QDate &today) const
{
    const int days = periods_->currentData().toInt();
    // A null start date stands for no lower bound. Otherwise the range ends today and includes it,
    // so 7 days starts six days back.
    return {days > 0 ? today.addDays(1 - days) : QDate(),
            modes_->currentIndex() > 0 ? modes_->currentText() : QString()};
}

void KeyboardWindow::showFigures(const KeyFigures &figures)
{
    figures_ = figures;
    // Stored first, because showKeyboard and showCharts read figures_ and not the argument.
    showKeyboard();
    QStringList weak;
    for (const QChar c : WeakestKeys(figures.chars, KeyStatistics::kListLength))
        weak << WeakKeyText(c, figures.chars.value(c));
    fill(*weakKeys_, weak);
    QStringList confusions;
    for (const Confusion &confusion : figures.confusions)
        confusions << ConfusionText(confusion);
    fill(*confusions_, confusions);
    QStringList pairs;
    for (const PairFigure &pair : figures.slowPairs)
        pairs << PairText(pair);
    fill(*slowPairs_, pairs);
    showCharts();
}

void KeyboardWindow::showKeyboard()
{
    // Index 1 is the English layout; anything else, including -1 for an empty box, gives the
    // Russian one.
    const KeyboardLayout &layout = layouts_->currentIndex() == 1 ? EnglishLayout() : RussianLayout();
    picture_->showFigures(layout, figures_.chars, KeyboardPicture::Colouring(colouring_->checkedId()));
}

void KeyboardWindow::showCharts()
{
    chartDays(*speeds_, figures_.days, &daySpeed);
    chartDays(*accuracy_, figures_.days, &Accuracy);
}

} // namespace tesmi
