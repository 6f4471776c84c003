/*
 * Builds and runs the modal statistics dialog: a mode selector, summary figures, a speed chart and
 * a mistakes chart, and a row for exporting results and deleting one result. Two combo boxes hold
 * the modes side by side. displayList_ shows the captions, and the hidden names_ holds the mode
 * names that every load, export and deletion reads. prepare() sets both boxes to the same index
 * and loads that mode. A successful deletion refills the lists and reloads the charts, and every
 * close clears the date field.
 */
#include "stats/StatisticsWindow.h"

#include "app/AppContext.h"
#include "app/Style.h"
#include "stats/RaceChart.h"
#include "stats/Statistics.h"
#include "stats/StatisticsExport.h"
#include "storage/Database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <numeric>

namespace tesmi {

namespace {

const QString kDeletionHelp = QStringLiteral(
    "Для удаления результата заезда экспортируйте статистику. В полученном файле посмотрите дату и время заезда, "
    "который хотите удалить (пример: 27.11.2011 15:16:21 между датой и временем должен быть один пробел). \r\n"
    "Стоимость удаления одного результата равняется 10000 очков.");

// Every summary value label is created here, with the heading colour applied by SetTextLook.
QLabel *figure(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    SetTextLook(*label, colours::kHeading, 0, true);
    return label;
}

} // namespace

// Every child widget is made in the initializer list with this dialog as parent, so Qt owns and
// deletes them. The order matches the members' declaration order.
StatisticsWindow::StatisticsWindow(AppContext &context, QWidget *parent)
    : QDialog(parent), context_(context), displayList_(new QComboBox(this)), names_(new QComboBox(this)),
      totalMileage_(figure("Label11", this)), mileage_(figure("Label7", this)), record_(figure("Label8", this)),
      averageSpeed_(figure("Label6", this)), averageMistakes_(figure("Label10", this)),
      speeds_(
          new RaceChart(QStringLiteral("cht1"), QStringLiteral("lnsrsSeries1"), QStringLiteral("lnsrsSeries2"), this)),
      mistakes_(
          new RaceChart(QStringLiteral("Chart1"), QStringLiteral("LineSeries1"), QStringLiteral("LineSeries2"), this)),
      speedMarks_(new QCheckBox(QStringLiteral("Отображать значения скоростей на графике"), this)),
      mistakeMarks_(new QCheckBox(QStringLiteral("Отображать значения ошибок на графике"), this)),
      date_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Form9"));
    SetBackground(*this, colours::kPanel);
    setWindowTitle(QStringLiteral("Статистика"));
    setModal(true);
    setMinimumSize(798, 650);
    displayList_->setObjectName(QStringLiteral("ComboBox2"));
    names_->setObjectName(QStringLiteral("ComboBox1"));
    // Never shown: it only maps an index in displayList_ to a mode name.
    names_->hide();
    speedMarks_->setObjectName(QStringLiteral("chk8"));
    mistakeMarks_->setObjectName(QStringLiteral("CheckBox1"));
    // activated fires only on a user's choice, not on setCurrentIndex(), so prepare() and
    // fillLists() trigger no extra load. The index is copied to names_ first, because the load
    // reads the mode from there.
    connect(displayList_, &QComboBox::activated, this, [this](int index) {
        names_->setCurrentIndex(index);
        LoadModeStatistics();
    });
    // Both checkboxes start unchecked, which matches the chart's default of hidden marks, so no
    // initial sync is needed.
    connect(speedMarks_, &QCheckBox::toggled, speeds_, &RaceChart::setValueMarksVisible);
    connect(mistakeMarks_, &QCheckBox::toggled, mistakes_, &RaceChart::setValueMarksVisible);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildFigures());
    // Both charts have stretch 1, so they share the spare height equally.
    layout->addWidget(speeds_, 1);
    layout->addWidget(speedMarks_);
    layout->addWidget(mistakes_, 1);
    layout->addWidget(mistakeMarks_);
    layout->addWidget(buildDeletion());
}

// Each figure keeps room for its widest likely value, so that no caption moves
// when another mode is chosen.
QWidget *StatisticsWindow::buildFigures()
{
    auto *box = new QWidget(this);
    const auto addFigure = [box](QHBoxLayout *row, const char *caption, QLabel *value, const char *widest) {
        row->addWidget(new QLabel(QString::fromUtf8(caption), box));
        // The minimum width is measured on a sample of the widest expected text in the label's own
        // font.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QString::fromUtf8(widest)));
        row->addWidget(value);
        row->addSpacing(12);
    };
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("Режим:"), box));
    displayList_->setFixedWidth(260);
    modeRow->addWidget(displayList_);
    modeRow->addStretch();
    addFigure(modeRow, "Суммарный пробег:", totalMileage_, "999999 текстов");
    auto *keyboard = new QPushButton(QStringLiteral("Клавиатура"), box);
    keyboard->setObjectName(QStringLiteral("keyboardButton"));
    keyboard->setToolTip(QStringLiteral("Точность и скорость по клавишам (F8)"));
    connect(keyboard, &QPushButton::clicked, this, [this] {
        // The dialog is closed first (done() also clears the date field). The queued connection
        // then opens the keyboard window after exec() has returned.
        accept();
        emit keyboardRequested();
    });
    modeRow->addWidget(keyboard);

    auto *figuresRow = new QHBoxLayout;
    figuresRow->setSpacing(6);
    addFigure(figuresRow, "Пробег:", mileage_, "99999 текстов");
    addFigure(figuresRow, "Рекорд:", record_, "9999 зн/мин ");
    addFigure(figuresRow, "Средняя скорость:", averageSpeed_, "9999 зн/мин ");
    addFigure(figuresRow, "Ошибки:", averageMistakes_, "100,00%");
    figuresRow->addStretch();

    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(modeRow);
    rows->addLayout(figuresRow);
    return box;
}

QWidget *StatisticsWindow::buildDeletion()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *exportButton = new QPushButton(QStringLiteral("Экспорт статистики"), box);
    exportButton->setObjectName(QStringLiteral("SpeedButton1"));
    auto *caption = new QLabel(QStringLiteral("Дата и время заезда"), box);
    caption->setObjectName(QStringLiteral("Label12"));
    date_->setObjectName(QStringLiteral("Edit1"));
    date_->setPlaceholderText(QStringLiteral("27.11.2011 15:16:21"));
    auto *deleteButton = new QPushButton(QStringLiteral("Удалить результат заезда"), box);
    deleteButton->setObjectName(QStringLiteral("SpeedButton2"));
    // The help text is written with \r\n, and the label gets plain \n line breaks instead.
    auto *help = new QLabel(QString(kDeletionHelp).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), box);
    help->setObjectName(QStringLiteral("StaticText1"));
    help->setWordWrap(true);
    // In row 0, the caption sits above the date field in column 1. Row 1 holds export, the field
    // and delete. The help text spans all three columns of row 2.
    grid->addWidget(exportButton, 1, 0);
    grid->addWidget(caption, 0, 1);
    grid->addWidget(date_, 1, 1);
    grid->addWidget(deleteButton, 1, 2);
    grid->addWidget(help, 2, 0, 1, 3);
    connect(exportButton, &QPushButton::clicked, this, &StatisticsWindow::ExportStatistics);
    connect(deleteButton, &QPushButton::clicked, this, &StatisticsWindow::DeleteResultByDate);
    return box;
}

void StatisticsWindow::fillLists(const QList<ModeEntry> &modes)
{
    // The selection is saved before clear(), because clearing resets the current index.
    const int selected = displayList_->currentIndex();
    displayList_->clear();
    names_->clear();
    for (const ModeEntry &mode : modes) {
        displayList_->addItem(mode.caption());
        names_->addItem(mode.name);
    }
    // Counts every mode's results, e.g. modes with 120 and 30 results give 150.
    totalMileage_->setText(TotalMileageCaption(std::accumulate(
        modes.begin(), modes.end(), 0, [](int total, const ModeEntry &mode) { return total + mode.resultCount; })));
    // Restores the old selection, clamped to the new list. For example, index 5 with 3 entries
    // becomes 2. Before the first fill, selected is -1 and stays -1, and an empty list also gives
    // -1.
    displayList_->setCurrentIndex(std::min(selected, displayList_->count() - 1));
}

void StatisticsWindow::prepare(const QList<ModeEntry> &modes, const QString &mode)
{
    fillLists(modes);
    // If the mode is not in the list, findText() returns -1, which leaves both boxes with no
    // selection before the load.
    const int index = names_->findText(mode);
    names_->setCurrentIndex(index);
    displayList_->setCurrentIndex(index);
    LoadModeStatistics();
}

void StatisticsWindow::open(const QList<ModeEntry> &modes, const QString &mode)
{
    prepare(modes, mode);
    exec();
}

void StatisticsWindow::LoadModeStatistics()
{
    // Qualified with tesmi:: to call the free loader rather than recurse into this member of the
    // same name.
    const ModeStatistics statistics = tesmi::LoadModeStatistics(context_.db, names_->currentText());
    QList<QPointF> speeds, speedAverages, mistakes, mistakeAverages;
    QStringList dates;
    // Each race's x is its index from 0, as RaceChart expects. Both charts get the same date list,
    // so their labels line up.
    for (qsizetype i = 0; i < statistics.races.size(); ++i) {
        const RacePoint &race = statistics.races[i];
        speeds << QPointF(double(i), race.speed);
        speedAverages << QPointF(double(i), race.averageSpeed);
        mistakes << QPointF(double(i), race.mistakes);
        mistakeAverages << QPointF(double(i), race.averageMistakes);
        dates << race.dateLabel;
    }
    speeds_->setRaces(speeds, speedAverages, dates);
    mistakes_->setRaces(mistakes, mistakeAverages, dates);
    // The statistics arrive with the label texts already formatted, so they are set unchanged.
    averageSpeed_->setText(statistics.Label6);
    mileage_->setText(statistics.Label7);
    averageMistakes_->setText(statistics.Label10);
    record_->setText(statistics.Label8);
}

void StatisticsWindow::ExportStatistics()
{
    const auto path = context_.platform.prompts.askSaveFileName(QStringLiteral("csv-файл (*.csv)"));
    // No path means the save dialog was dismissed, and nothing is written.
    if (!path)
        return;
    try {
        tesmi::ExportStatistics(context_.db, names_->currentText(), *path);
    } catch (const std::exception &error) {
        context_.platform.prompts.message(FailureMessage(error));
        return;
    }
    context_.platform.prompts.message(kExportSavedMessage + QStringLiteral("\r\n") + *path);
}

void StatisticsWindow::DeleteResultByDate()
{
    // The deletion and its prompts are handled by the free function. The outcome's two flags are
    // independent, so the field can be cleared even when nothing was deleted.
    const DeletionOutcome outcome =
        tesmi::DeleteResultByDate(context_.db, context_.platform.prompts, names_->currentText(), date_->text());
    if (outcome.deleted) {
        // The signal goes out first, so the controller reloads the rank. Then the per-mode result
        // counts, the total and the charts are refreshed.
        emit resultsChanged();
        fillLists(FillModeList(context_.db));
        LoadModeStatistics();
    }
    if (outcome.clearField)
        date_->clear();
}

void StatisticsWindow::done(int result)
{
    // accept(), reject() and closing the window all pass through done(), so the date field starts
    // empty on the next open.
    date_->clear();
    QDialog::done(result);
}

} // namespace tesmi
