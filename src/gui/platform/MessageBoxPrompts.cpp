#include "platform/MessageBoxPrompts.h"

#include "app/Startup.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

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
                                QMessageBox::StandardButton yes, QWidget *owner)
{
    QMessageBox box(QMessageBox::Question, title(caption), shown(text), buttons, owner);
    box.setDefaultButton(yes);
    return QMessageBox::StandardButton(box.exec());
}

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
    const QString path = QFileDialog::getOpenFileName(owner(), QString(), QString(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace tesmi
