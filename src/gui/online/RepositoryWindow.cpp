/*
 * Lists the dictionaries and books that can be installed, merged from the files bundled with the
 * program and the server's listing, one row per file with its state and a button. Opening shows
 * the bundled files at once and, if an FTP account is configured, asks the server, whose answer
 * rebuilds the rows with both lists. A click installs a bundled file from its own path, or
 * downloads a server file and installs it when downloaded arrives, with a progress panel over the
 * window meanwhile. A successful installation emits dictionaryInstalled and closes the window;
 * while a download runs, reject does nothing.
 */
#include "online/RepositoryWindow.h"

#include "app/AppContext.h"
#include "app/Style.h"
#include "online/FtpTransfer.h"
#include "online/ServiceAccess.h"
#include "storage/Database.h"
#include "storage/ModeName.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tesmi {

namespace {

const QString kCaption = QStringLiteral("Репозиторий словарей");
const QString kDictionaryBoxCaption = QStringLiteral("Доступные словари:");
const QString kBookBoxCaption = QStringLiteral("Доступные книги:");
const QString kProgressCaption = QStringLiteral("Идет скачивание и установка словаря...");
const QString kExplainedRows =
    QStringLiteral("Некоторые файлы установить нельзя: наведите указатель на их состояние, чтобы узнать причину.");
const QString kServerUnavailable =
    QStringLiteral("Сервер репозитория недоступен: показаны словари, поставляемые с программой.");

// Rows are placed by hand: each is 18 pixels tall inside a widget 480 pixels wide.
constexpr int kRowHeight = 18;
constexpr int kRowsWidth = 480;

QFont tahoma(int points)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(points);
    return font;
}

QFrame *line(QWidget *parent, const QString &name, const QRect &geometry, QFrame::Shape shape)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(geometry);
    return frame;
}

// A box whose rows scroll when there are more than fit.
QGroupBox *rowBox(const QString &caption, QWidget *&rows, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    auto *scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes from row button to row button
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows = new QWidget;
    rows->setFixedWidth(kRowsWidth);
    scroll->setWidget(rows);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(scroll);
    return box;
}

} // namespace

// rowBox sets dictionaryRows_ and bookRows_ through its reference parameter while the boxes are
// made.
RepositoryWindow::RepositoryWindow(AppContext &context, QWidget *parent)
    : QDialog(parent), context_(context), dictionaryBox_(rowBox(kDictionaryBoxCaption, dictionaryRows_, this)),
      bookBox_(rowBox(kBookBoxCaption, bookRows_, this)), serverStatus_(new QLabel(this)),
      progressPanel_(new QFrame(this)), progressBar_(new QProgressBar(progressPanel_))
{
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(kCaption);
    setModal(true);
    resize(kRowsWidth + 50, 560);
    serverStatus_->setObjectName(QStringLiteral("serverStatus"));
    serverStatus_->setWordWrap(true);
    SetTextLook(*serverStatus_, QColor(0x80, 0x80, 0x80));
    auto *layout = new QVBoxLayout(this);
    // Dictionaries get three parts of the height to the books' one.
    layout->addWidget(dictionaryBox_, 3);
    layout->addWidget(bookBox_, 1);
    layout->addWidget(serverStatus_);

    // Covers the whole window while a dictionary is fetched and installed.
    progressPanel_->setObjectName(QStringLiteral("RzPanel1"));
    progressPanel_->setFrameShape(QFrame::StyledPanel);
    progressPanel_->setAutoFillBackground(true);
    auto *caption = new QLabel(kProgressCaption, progressPanel_);
    caption->setAlignment(Qt::AlignCenter);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    auto *panelLayout = new QVBoxLayout(progressPanel_);
    panelLayout->addStretch();
    panelLayout->addWidget(caption);
    panelLayout->addWidget(progressBar_);
    panelLayout->addStretch();
    progressPanel_->hide();

    // Without a configured account no FtpTransfer is made and only bundled files are ever listed;
    // server files appear only after a listing, so DownloadDictionary always has a transfer for
    // them.
    const FtpAccount account = ReadFtpAccount(context_.paths, 1);
    if (account.configured()) {
        transfer_ = new FtpTransfer(account, 30, this);
        connect(transfer_, &FtpTransfer::listed, this, &RepositoryWindow::serverListed);
        connect(transfer_, &FtpTransfer::progress, this, &RepositoryWindow::downloadProgress);
        connect(transfer_, &FtpTransfer::downloaded, this, &RepositoryWindow::downloaded);
    }
}

RepositoryWindow::~RepositoryWindow() = default;

int RepositoryWindow::exec()
{
    ShowRepository();
    return QDialog::exec();
}

void RepositoryWindow::ShowRepository()
{
    // server_ is emptied so an earlier opening's listing doesn't show; the bundled rows appear
    // before the server answers.
    bundled_ = BundledFiles(context_.paths.bundledDictionaries());
    server_.clear();
    serverStatus_->clear();
    showFiles();
    if (transfer_)
        transfer_->startListing();
}

void RepositoryWindow::serverListed(const QList<RemoteFileInfo> &files, const QString &error)
{
    // On a listing error the bundled rows stay as they are.
    if (!error.isEmpty()) {
        serverStatus_->setText(kServerUnavailable);
        return;
    }
    for (const RemoteFileInfo &file : files)
        server_.append({file.name, file.size, QString()});
    showFiles();
}

void RepositoryWindow::showFiles()
{
    // Every call builds all rows anew, so the previous rows' parts are deleted first.
    listed_ = MergeListings(bundled_, server_);
    for (QWidget *rows : {dictionaryRows_, bookRows_})
        qDeleteAll(rows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    int dictionaries = 0;
    int books = 0;
    bool explained = false;
    for (const RepositoryFile &file : listed_) {
        // Books and dictionaries are counted separately from 0, and book parts carry the prefix b,
        // so bslovar0 and slovar0 can both exist.
        const RowState state = IsBook(file.name) ? addRow(file, books++, bookRows_, QStringLiteral("b"))
                                                 : addRow(file, dictionaries++, dictionaryRows_, QString());
        explained = explained || !state.hint.isEmpty();
    }
    // Whoever put a file there that cannot be installed should learn why.
    if (explained)
        serverStatus_->setText(kExplainedRows);
    // The +2 leaves room for the last row's bottom line, 2 high from one pixel above the row's
    // end: 3 rows give 3 × 18 + 2 = 56 pixels.
    dictionaryRows_->setFixedHeight(dictionaries * kRowHeight + 2);
    bookRows_->setFixedHeight(books * kRowHeight + 2);
    if (auto *first = dictionaryRows_->findChild<QPushButton *>(QStringLiteral("button0")))
        first->setFocus();
}

RowState RepositoryWindow::addRow(const RepositoryFile &file, int row, QWidget *box, const QString &prefix)
{
    // Row 2, for example, starts at 36.
    const int top = kRowHeight * row;
    const QString number = QString::number(row);
    const RowState state = RepositoryRowState(context_.db, file.name);

    auto *name = new QLabel(RepositorySizeText(RepositoryDisplayName(file.name), file.size), box);
    name->setObjectName(prefix + QStringLiteral("slovar") + number);
    name->setFont(tahoma(10));
    name->setGeometry(10, top, 240, kRowHeight);
    line(box, prefix + QStringLiteral("Bev") + number, QRect(0, top + kRowHeight - 1, kRowsWidth, 2), QFrame::HLine);
    // The dictionary box's vertical lines are "iB1" k, the book box's "bB1" k.
    const QString linePrefix = prefix.isEmpty() ? QStringLiteral("i") : prefix;
    line(box, linePrefix + QStringLiteral("B1") + number, QRect(250, top, 2, kRowHeight), QFrame::VLine);
    line(box, linePrefix + QStringLiteral("B2") + number, QRect(360, top, 2, kRowHeight), QFrame::VLine);

    auto *status = new QLabel(state.status, box);
    status->setObjectName(prefix + QStringLiteral("status") + number);
    status->setFont(tahoma(10));
    status->setAlignment(Qt::AlignCenter);
    status->setToolTip(state.hint);
    status->setGeometry(252, top, 108, kRowHeight);
    // Where Tahoma is missing a wider face stands in; keep the status whole.
    for (QFont font = status->font(); QFontMetrics(font).horizontalAdvance(state.status) > status->width() - 4;) {
        font.setPointSize(font.pointSize() - 1);
        status->setFont(font);
    }

    auto *button = new QPushButton(state.button, box);
    button->setObjectName(prefix + QStringLiteral("button") + number);
    button->setFont(tahoma(8));
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(state.enabled);
    button->setProperty("remoteName", file.name);
    button->setGeometry(372, top + 1, 98, 16);
    // The name is captured, not the row, so the click looks the file up again in listed_.
    connect(button, &QPushButton::clicked, this, [this, name = file.name] { DownloadDictionary(name); });
    // Widgets added to a parent already on screen stay hidden until shown; this shows every direct
    // child, earlier rows included.
    for (QWidget *part : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        part->show();
    return state;
}

void RepositoryWindow::DownloadDictionary(const QString &name)
{
    const auto file = std::find_if(listed_.begin(), listed_.end(), [&](const auto &f) { return f.name == name; });
    // A name no longer listed, or a click while a download runs, is ignored.
    if (file == listed_.end() || downloading_.size() > 0)
        return;
    showProgressPanel(true);
    // A bundled file needs no transfer: the bar shows full, and the file is installed from its own
    // path and kept afterwards.
    if (!file->onServer()) {
        progressBar_->setRange(0, 1);
        progressBar_->setValue(1);
        install(file->path, name, false);
        return;
    }
    // downloading_ is set before the transfer starts; the click guard and reject depend on it.
    downloading_ = name;
    transfer_->startDownload(name, ReplyFilePath(context_.paths, name));
}

void RepositoryWindow::downloadProgress(qint64 received, qint64 total)
{
    // The bar counts kilobytes: a file of gigabytes still fits its int range.
    progressBar_->setRange(0, int(std::max<qint64>(total, received) / 1024));
    // A total of 2 MB gives a range of 0 to 2048; taking the larger of total and received keeps
    // the value inside the range.
    progressBar_->setValue(int(received / 1024));
}

void RepositoryWindow::downloaded(const QString &error)
{
    // Cleared first, so reject and new clicks work again even after a failed download.
    const QString name = downloading_;
    downloading_.clear();
    if (!error.isEmpty()) {
        showProgressPanel(false);
        context_.platform.prompts.message(error);
        return;
    }
    install(ReplyFilePath(context_.paths, name), name, true);
}

void RepositoryWindow::install(const QString &path, const QString &name, bool downloaded)
{
    bool installed = false;
    try {
        // On success the installation's own message is shown.
        context_.platform.prompts.message(InstallDictionary(context_.db, path, name));
        installed = true;
    } catch (const std::exception &failure) {
        context_.platform.prompts.message(FailureMessage(failure));
    }
    // A downloaded file is removed either way; a bundled one is left in place.
    if (downloaded)
        QFile::remove(path);
    showProgressPanel(false);
    // On failure the window stays open with its rows rebuilt.
    if (!installed) {
        showFiles();
        return;
    }
    emit dictionaryInstalled();
    accept();
}

void RepositoryWindow::showProgressPanel(bool shown)
{
    // Reset to 0 on hiding, so the next download starts from an empty bar.
    if (!shown)
        progressBar_->setValue(0);
    // The panel takes the window's whole rect and is raised above the boxes.
    progressPanel_->setGeometry(rect());
    progressPanel_->setVisible(shown);
    progressPanel_->raise();
}

void RepositoryWindow::reject()
{
    // A transfer in flight ends in an installation that needs this window.
    if (downloading_.isEmpty())
        QDialog::reject();
}

// The keyboard goes back to the window this one was opened over: after the
// installation's message and this window close one after the other, nothing
// else gives it back, and F3 would go nowhere until a click.
void RepositoryWindow::done(int result)
{
    QDialog::done(result);
    // A window without a parent gives the keyboard to nothing.
    if (QWidget *opener = parentWidget())
        opener->activateWindow();
}

} // namespace tesmi
