#include "platform/MessageBoxPrompts.h"

#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTreeView>

namespace tesmi {

namespace {

QString shown(const QString &text)
{
    QString lines = text;
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString title(const QString &caption)
{
    return caption.isEmpty() ? kProgramTitle : caption;
}

QMessageBox::StandardButton ask(const QString &text, const QString &caption, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton byDefault, QWidget *owner)
{
    QMessageBox box(QMessageBox::Question, title(caption), shown(text), buttons, owner);
    box.setDefaultButton(byDefault);
    return QMessageBox::StandardButton(box.exec());
}

// The type column of the file dialog: Qt's translations leave "Folder" English.
class RussianFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QStringLiteral("Папка") : QFileIconProvider::type(info);
    }
};

} // namespace

// The window a box opens over. A box behind the splash, which stays on top,
// would leave the user before a splash that seems frozen.
QWidget *MessageBoxPrompts::owner()
{
    if (splash_)
        splash_->hide();
    QWidget *active = QApplication::activeWindow();
    return active ? active : mainWindow_.data();
}

void MessageBoxPrompts::message(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, title(caption), shown(text), QMessageBox::Ok, owner());
    box.exec();
}

bool MessageBoxPrompts::askYesNo(const QString &text, const QString &caption)
{
    return ask(text, caption, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, owner()) == QMessageBox::Yes;
}

bool MessageBoxPrompts::askOkCancel(const QString &text, const QString &caption)
{
    return ask(text, caption, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, owner()) == QMessageBox::Ok;
}

bool MessageBoxPrompts::askBeforeDeleting(const QString &text, const QString &caption)
{
    return ask(text, caption, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, owner()) == QMessageBox::Yes;
}

std::optional<QString> MessageBoxPrompts::askText(const QString &title, const QString &label)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), title, label, QLineEdit::Normal, {}, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> MessageBoxPrompts::askSaveFileName(const QString &filter)
{
    QFileDialog dialog(owner(), QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the filter's: "stats" saves "stats.csv".
    dialog.setDefaultSuffix(QRegularExpression(QStringLiteral(R"(\*\.(\w+))")).match(filter).captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> MessageBoxPrompts::askOpenFileName(const QString &filter)
{
    // Qt's own dialog, which speaks Russian with the program, from the home folder.
    QFileDialog dialog(owner(), QString(), QDir::homePath(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    RussianFileTypes types;
    dialog.setIconProvider(&types);
    dialog.resize(760, 460);
    // Every column as wide as its contents need, the names taking the rest.
    if (auto *view = dialog.findChild<QTreeView *>()) {
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace tesmi
