#pragma once

#include "online/Mail.h"
#include "online/MailFolderView.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace tesmi {

class CarsPack;

// Tmailform, "Почтовый ящик": the inbox and the sent folder as entries of six
// named parts each, the compose tab and the letter view over the whole window.
// It draws what the mail controller gives it and reports the clicks.
class MailWindow : public QDialog {
    Q_OBJECT
public:
    MailWindow(const CarsPack &cars, QWidget *parent = nullptr);

    // The folder's entries anew, the first letter on top.
    void showLetters(MailFolder folder, const QList<MailLetter> &letters);
    void setFolderCaption(MailFolder folder, const QString &caption);
    void selectFolder(MailFolder folder);

    // Fills the letter view and shows it over the window.
    void showLetter(MailFolder folder, const MailLetter &letter);
    void closeLetter();
    bool letterOpen() const;

    // The compose tab with its recipient and subject filled in.
    void startLetter(const QString &recipient, const QString &subject);
    void clearCompose();
    QString recipient() const;
    QString subject() const;
    QString letterText() const;

    // The busy cursor over the window while a folder loads.
    void setBusy(bool busy);

signals:
    // An entry's subject or icon; its login label; its "Удалить". `index` counts
    // from 0 at the top of the folder.
    void openClicked(tesmi::MailFolder folder, int index);
    void replyClicked(tesmi::MailFolder folder, int index);
    void deleteClicked(tesmi::MailFolder folder, int index);
    // The letter view's buttons.
    void viewReplyClicked();
    void viewDeleteClicked();
    void backClicked();
    void sendClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    MailFolderView *folderView(MailFolder folder) const;
    QWidget *makeComposeTab();
    void makeLetterView();

    EnvelopePictures envelopes_;
    QTabWidget *tabs_;
    MailFolderView *inbox_;
    MailFolderView *outbox_;
    QLineEdit *recipient_;
    QLineEdit *subject_;
    QPlainTextEdit *text_;
    QWidget *view_;
    QLabel *viewTime_;
    QLabel *viewFrom_;
    QLabel *viewSubject_;
    QPlainTextEdit *viewText_;
};

} // namespace tesmi
