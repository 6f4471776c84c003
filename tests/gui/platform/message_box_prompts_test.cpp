#include "platform/MessageBoxPrompts.h"

#include "app/SplashWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tesmi;

namespace {

struct ShownBox {
    QString title;
    QStringList buttons; // sorted: their order is the platform's
};

// What the box a prompt opens shows; the box is closed with Escape.
ShownBox shownBy(const std::function<void()> &prompt)
{
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.title = box->windowTitle();
        for (QAbstractButton *button : box->buttons())
            shown.buttons << button->text().remove(QLatin1Char('&'));
        shown.buttons.sort();
        box->reject();
    });
    prompt();
    return shown;
}

TEST(MessageBoxPromptsTest, BoxesSpeakRussianUnderTheirCaptions)
{
    MessageBoxPrompts adapter;
    Prompts &prompts = adapter; // as the program asks
    const QString text = QStringLiteral("Вы хотите отменить результат?");
    const ShownBox yesNo = shownBy([&] { prompts.askYesNo(text, QStringLiteral("Отмена результата")); });
    EXPECT_EQ(yesNo.title, "Отмена результата");
    EXPECT_EQ(yesNo.buttons, (QStringList{"Да", "Нет"}));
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
        dialog->setDirectory(dir.path());
        QPushButton *save = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
        saveButton = save->text().remove('&');
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("stats"));
        save->click();
    });
    const auto path = prompts.askSaveFileName(QStringLiteral("csv-файл (*.csv)"));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, dir.filePath("stats.csv"));
    EXPECT_EQ(saveButton, "Сохранить");
}

} // namespace
