/*
 * Shows one mode's top table in a modal grid. TopWindow owns a TopTable, and TopModel reads it by
 * reference, so every replacement or reordering of that table is wrapped in the model's reset and
 * the grid rereads it. fillTop copies the table in, fits each column to its widest text, sizes the
 * grid and the whole window to the columns and row count, and selects the mark row. showEvent
 * selects that row again once the grid has its height. Search and header clicks work on the same
 * table, and done empties it.
 */
#include "online/TopWindow.h"

#include "app/Style.h"
#include "util/Guard.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace tesmi {

namespace {

// Every row and the header are this tall, and sizeToTable counts heights in it.
constexpr int kRowHeight = 16;
// Caps the grid's height; longer tables scroll inside it.
constexpr int kMaxTableHeight = 500;
constexpr int kBelowTable = 70;    // the banner and the search line
constexpr int kScrollBarRoom = 29; // beside the columns
constexpr int kCellRoom = 5;       // beside a column's widest text
const QString kNotFound = QStringLiteral("Не найдено");

// The width of a column's widest text. Measuring a text shapes it, which for
// ten thousand rows would cost more than the rest of the window: the sums of
// the characters' widths rank the texts, and the few at the top are measured
// whole, kerning included.
int widestText(const QFontMetrics &metrics, const QList<TopRow> &rows, int column)
{
    // Only this many texts with the largest estimates are shaped exactly.
    constexpr qsizetype kMeasured = 8;
    // Each distinct character is measured once, however often it appears across the rows.
    QHash<QChar, int> advances;
    QList<std::pair<int, const QString *>> ranked;
    ranked.reserve(rows.size());
    for (const TopRow &row : rows) {
        int sum = 0;
        for (const QChar c : row[column]) {
            auto advance = advances.find(c);
            if (advance == advances.end())
                advance = advances.insert(c, metrics.horizontalAdvance(c));
            sum += *advance;
        }
        ranked.append({sum, &row[column]});
    }
    // With fewer than eight rows all are measured; with none, measured is 0 and the width is 0.
    const qsizetype measured = std::min(kMeasured, ranked.size());
    // Only the first `measured` entries are put in descending order of their sums; the rest stay
    // unordered.
    std::partial_sort(ranked.begin(), ranked.begin() + measured, ranked.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    // Starts from the largest sum, so the result is never below the estimate. Example: sums 120
    // and 118 with exact widths 117 and 119 give 120.
    int widest = measured > 0 ? ranked.front().first : 0;
    for (qsizetype i = 0; i < measured; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(*ranked[i].second));
    return widest;
}

} // namespace

// The rows of a TopTable for the grid; the header row is the view's.
class TopModel : public QAbstractTableModel {
public:
    // Keeps a reference to the window's table_, which is declared before model_ and so exists
    // first; the model holds no rows of its own.
    explicit TopModel(const TopTable &table, QObject *parent) : QAbstractTableModel(parent), table_(table) {}

    // Around every change of the table.
    void beginChange() { beginResetModel(); }
    void endChange() { endResetModel(); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: only the root has rows.
        return parent.isValid() ? 0 : int(table_.rows().size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kTopColumnCount; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return table_.rows()[index.row()][index.column()];
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // value() gives an empty string for a section past the header list.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return kTopHeaders.value(section);
        return {};
    }

private:
    const TopTable &table_;
};

// The fixed-size hint goes with the setFixedSize in sizeToTable; the window's size follows the
// table, not the user.
TopWindow::TopWindow(const Guard &guard, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint), guard_(guard),
      model_(new TopModel(table_, this)), grid_(new QTableView(this)), banner_(new QLabel(this)),
      searchField_(new QLineEdit(this)), searchButton_(new QPushButton(QStringLiteral("Найти"), this)),
      notFound_(new QLabel(kNotFound, this)), notFoundTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("ТОП"));
    setModal(true);

    grid_->setObjectName(QStringLiteral("strngrd1"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setTextElideMode(Qt::ElideNone);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    // Fixed row heights of kRowHeight keep the arithmetic in sizeToTable true.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView *header = grid_->horizontalHeader();
    // Column widths come only from FitTopColumns; the user cannot drag them.
    header->setSectionResizeMode(QHeaderView::Fixed);
    // Clickable sections make sectionClicked fire for sortByHeader.
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setFixedHeight(kRowHeight);
    header->setMinimumSectionSize(1);
    QFont font = grid_->font();
    // The grid and header share an 11-pixel font, and FitTopColumns measures with it.
    font.setPixelSize(11);
    grid_->setFont(font);
    header->setFont(font);

    banner_->setObjectName(QStringLiteral("StaticText1"));
    banner_->setWordWrap(true);
    SetTextLook(*banner_, colours::kHeading, 0, true);
    searchField_->setObjectName(QStringLiteral("Edit1"));
    searchButton_->setObjectName(QStringLiteral("SpeedButton1"));
    // Return is handled by the field's returnPressed; the button is kept from acting as the
    // dialog's default.
    searchButton_->setAutoDefault(false);
    notFound_->setObjectName(QStringLiteral("notFound"));
    // Moved over the search field in sizeToTable, so while shown it covers the field.
    notFound_->setFixedSize(150, 16);
    SetBackground(*notFound_, Qt::white);
    notFound_->hide();
    notFoundTimer_->setObjectName(QStringLiteral("notFoundTimer"));
    notFoundTimer_->setSingleShot(true);
    // The notice stays up for half a second after each failed search.
    notFoundTimer_->setInterval(500);

    connect(header, &QHeaderView::sectionClicked, this, &TopWindow::sortByHeader);
    connect(searchButton_, &QPushButton::clicked, this, &TopWindow::search);
    connect(searchField_, &QLineEdit::returnPressed, this, &TopWindow::search);
    connect(notFoundTimer_, &QTimer::timeout, notFound_, &QWidget::hide);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this, this, [this] {
        searchField_->setFocus();
        searchField_->selectAll();
    });
    // Sizes the empty window so it has a geometry before any table arrives.
    sizeToTable();
}

TopWindow::~TopWindow() = default;

void TopWindow::ShowTop(const TopTable &table, const QString &banner)
{
    fillTop(table, banner);
    // exec runs its own event loop and returns only when the window closes, by which time done has
    // emptied the table.
    exec();
}

void TopWindow::fillTop(const TopTable &table, const QString &banner)
{
    model_->beginChange();
    table_ = table;
    model_->endChange();
    // Columns are fitted before sizing, since sizeToTable sums their widths.
    FitTopColumns();
    sizeToTable();
    banner_->setText(banner);
    selectMark();
}

void TopWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A hidden grid does not know its height yet, so the mark is scrolled to again.
    selectMark();
}

void TopWindow::FitTopColumns()
{
    const QFontMetrics cells(grid_->font());
    const QFontMetrics headers(grid_->horizontalHeader()->font());
    for (int column = 0; column < kTopColumnCount; ++column) {
        // A column is never narrower than its header.
        const int widest =
            std::max(headers.horizontalAdvance(kTopHeaders[column]), widestText(cells, table_.rows(), column));
        // Example: widest text 60, plus kCellRoom 5, plus two focus-frame margins m, gives 65 +
        // 2m.
        grid_->setColumnWidth(column, widest + kCellRoom + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin));
    }
}

void TopWindow::sizeToTable()
{
    // Example: 10 rows give 11 with the header, 16 × 11 + 5 = 181; from 30 rows on, 501 or more is
    // held at 500.
    const int rows = int(table_.rows().size()) + 1; // with the header
    const int tableHeight = std::min(kRowHeight * rows + 5, kMaxTableHeight);
    // Room for the vertical scroll bar on top of the columns.
    int tableWidth = kScrollBarRoom;
    for (int column = 0; column < kTopColumnCount; ++column)
        tableWidth += grid_->columnWidth(column);
    grid_->setGeometry(0, 0, tableWidth, tableHeight);
    // The grid plus kBelowTable for banner and search line; a 181 grid makes the window 251 high.
    setFixedSize(tableWidth, tableHeight + kBelowTable);
    banner_->setGeometry(8, tableHeight + 4, tableWidth - 16, 32);
    // The search line sits 30 pixels above the window's bottom edge.
    const int searchTop = tableHeight + kBelowTable - 30;
    searchButton_->adjustSize();
    searchButton_->move(tableWidth - 8 - searchButton_->width(), searchTop);
    // The field is at most 220 wide, stops 8 pixels short of the button and takes its height.
    searchField_->setGeometry(8, searchTop, std::min(220, searchButton_->x() - 16), searchButton_->height());
    notFound_->move(searchField_->pos());
}

void TopWindow::selectMark()
{
    grid_->clearSelection();
    const int mark = table_.TopMark();
    // The mark is a 1-based row number; 0 or anything past the last row selects nothing, and the
    // selection stays cleared. Example: mark 3 selects row index 2.
    if (mark < 1 || mark > table_.rows().size())
        return;
    const QModelIndex row = model_->index(mark - 1, 0);
    grid_->selectRow(row.row());
    // Puts the marked row at the top of the visible rows.
    grid_->scrollTo(row, QAbstractItemView::PositionAtTop);
}

void TopWindow::search()
{
    // On a result above 0 the mark is selected and scrolled to again, as after filling.
    if (table_.Search(searchField_->text()) > 0) {
        selectMark();
        return;
    }
    // Raised over the search field; a new failure restarts the half second.
    notFound_->raise();
    notFound_->show();
    notFoundTimer_->start();
}

void TopWindow::sortByHeader(int column)
{
    // Row numbers are read before the reset clears the selection.
    const QModelIndexList selected = grid_->selectionModel()->selectedRows();
    model_->beginChange();
    table_.SortByHeader(column, guard_);
    model_->endChange();
    // As in a grid, the selection stays on its row number.
    if (!selected.isEmpty())
        grid_->selectRow(selected.first().row());
}

// Runs on every close, Escape included through QDialog::reject. The window holds no rows while
// hidden, and ShowTop always fills it anew.
void TopWindow::done(int result)
{
    searchField_->clear();
    notFound_->hide();
    notFoundTimer_->stop();
    model_->beginChange();
    // Emptied through the same reset pair as fillTop, since the model reads table_ directly.
    table_ = TopTable();
    model_->endChange();
    QDialog::done(result);
}

} // namespace tesmi
