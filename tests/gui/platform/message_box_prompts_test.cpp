/*
 * Drives MessageBoxPrompts through the Prompts interface and reads back what each modal box or
 * file dialog shows. Every prompt blocks in a nested event loop, so each test first queues a
 * zero-delay timer. It fires inside that loop, inspects QApplication::activeModalWidget() and
 * closes the dialog so the prompt returns. The tests pin the Russian button texts, which button
 * Enter presses, the default caption, the splash giving way to a box, the extension added from a
 * save filter and the layout of an open dialog started in HOME.
 */
#include "platform/MessageBoxPrompts.h"

#include "app/SplashWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace tesmi;

namespace {

// Button texts are kept with '&' mnemonics stripped, so they compare as plain words.
struct ShownBox {
    QString title;
    QStringList buttons; // sorted: their order is the platform's
    QString byDefault;   // the button Enter presses
};

// What the box a prompt opens shows; the box is closed with Escape.
ShownBox shownBy(const std::function<void()> &prompt)
{
    ShownBox shown;
    // Queued before prompt() because prompt() does not return until the box closes; the timer runs
    // inside the box's own event loop. An ASSERT in the lambda returns only from the lambda,
    // leaving shown partly empty so the checks after it fail.
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.title = box->windowTitle();
        for (QAbstractButton *button : box->buttons())
            shown.buttons << button->text().remove(QLatin1Char('&'));
        shown.buttons.sort();
        if (box->defaultButton())
            shown.byDefault = box->defaultButton()->text().remove(QLatin1Char('&'));
        // reject() acts as Escape, so no prompt under test ever receives a Yes or OK answer.
        box->reject();
    });
    prompt();
    return shown;
}

TEST(MessageBoxPromptsTest, BoxesSpeakRussianUnderTheirCaptions)
{
    MessageBoxPrompts adapter;
    // Called through the base reference so the test reaches the same overrides the program calls.
    Prompts &prompts = adapter; // as the program asks
    const QString text = QStringLiteral("Вы хотите отменить результат?");
    const ShownBox yesNo = shownBy([&] { prompts.askYesNo(text, QStringLiteral("Отмена результата")); });
    EXPECT_EQ(yesNo.title, "Отмена результата");
    EXPECT_EQ(yesNo.buttons, (QStringList{"Да", "Нет"}));
    EXPECT_EQ(yesNo.byDefault, "Да");
    const ShownBox deletion = shownBy([&] { prompts.askBeforeDeleting(text, QStringLiteral("Удаление словаря")); });
    EXPECT_EQ(deletion.buttons, (QStringList{"Да", "Нет"}));
    EXPECT_EQ(deletion.byDefault, "Нет") << "Enter alone never deletes";
    const ShownBox okCancel = shownBy([&] { prompts.askOkCancel(text); });
    EXPECT_EQ(okCancel.title, "TesmiTrainer") << "no caption of its own: the program's title";
    EXPECT_EQ(okCancel.buttons, (QStringList{"OK", "Отмена"}));
    const ShownBox message = shownBy([&] { prompts.message(text); });
    EXPECT_EQ(message.buttons, QStringList{"OK"}) << "Russian keeps the Latin OK";
}

// A refusal at start-up comes while the splash, which stays on top, is shown.
TEST(MessageBoxPromptsTest, SplashGivesWayToTheBox)
{
    SplashWindow splash;
    splash.showNow();
    MessageBoxPrompts adapter;
    adapter.setSplash(&splash);
    Prompts &prompts = adapter;
    // Starts true so the expectation fails if the timer never gets to look.
    bool splashShownWithTheBox = true;
    QTimer::singleShot(0, [&] {
        splashShownWithTheBox = splash.isVisible();
        QApplication::activeModalWidget()->close();
    });
    prompts.message(QStringLiteral("Программа будет закрыта. Код ошибки: R_t9"));
    EXPECT_FALSE(splashShownWithTheBox);
}

TEST(MessageBoxPromptsTest, SaveDialogSpeaksRussianAndAddsTheFilterExtension)
{
    QTemporaryDir dir;
    MessageBoxPrompts prompts;
    QString saveButton;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Pointing the dialog at the temporary folder makes the result predictable: typing stats
        // there must come back as that folder's stats.csv.
        dialog->setDirectory(dir.path());
        QPushButton *save = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
        saveButton = save->text().remove('&');
        // fileNameEdit is the name entry of Qt's own widget-based file dialog; typing the bare
        // name leaves adding .csv to the prompt.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("stats"));
        save->click();
    });
    const auto path = prompts.askSaveFileName(QStringLiteral("csv-файл (*.csv)"));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, dir.filePath("stats.csv"));
    EXPECT_EQ(saveButton, "Сохранить");
}

TEST(MessageBoxPromptsTest, OpenDialogStartsAtHomeInRussianWithWholeColumns)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Книги")));
    QFile book(QDir(home.path()).filePath(QStringLiteral("роман.txt")));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.close();
    // HOME is swapped for the temporary folder so the dialog's start folder is known, and put back
    // once the prompt returns.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    MessageBoxPrompts prompts;
    QString startedIn, folderType;
    QStringList clipped;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        startedIn = dialog->directory().absolutePath();
        auto *view = dialog->findChild<QTreeView *>();
        ASSERT_NE(view, nullptr);
        // The folder's rows come from a thread of the file system model.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }, 5000));
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const QModelIndex name = view->model()->index(row, 0, view->rootIndex());
            if (name.data().toString() == QStringLiteral("Книги"))
                folderType = view->model()->index(row, 2, view->rootIndex()).data().toString();
        }
        // Lets the header settle its section sizes before they are measured.
        QApplication::processEvents();
        // Column 0, the name, is skipped; each other visible column must be at least as wide as
        // its title's text advance, or the title counts as clipped.
        for (int column = 1; column < view->header()->count(); ++column) {
            if (view->header()->isSectionHidden(column))
                continue;
            const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
            if (view->header()->sectionSize(column) < view->fontMetrics().horizontalAdvance(title))
                clipped << title;
        }
        dialog->grab().save(QStringLiteral(TESMI_SCREENSHOT_DIR "/open_file_dialog.png"));
        dialog->reject();
    });
    prompts.askOpenFileName(QStringLiteral("текстовый файл (*.txt)"));
    qputenv("HOME", oldHome);
    EXPECT_EQ(startedIn, QDir(home.path()).absolutePath());
    EXPECT_EQ(folderType, "Папка");
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(", ").toStdString();
}

} // namespace
