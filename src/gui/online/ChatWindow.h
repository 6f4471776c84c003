#pragma once

#include "online/ChatView.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace tesmi {

class ClickableLabel;

// Chat: the room's messages, the people present and the line to post from. It
// shows what the chat session hands it and reports what the user does.
class ChatWindow : public QWidget, public ChatView {
    Q_OBJECT
public:
    explicit ChatWindow(QWidget *parent = nullptr);

    int lineCount() const override;
    QString lineAt(int index) const override;
    void appendLines(const QList<StyledChatLine> &lines) override;
    void clearLines() override;
    void showEnd() override;
    void showPeople(const QStringList &items) override;
    void showBusyHint() override;
    void showServerTrouble(const QString &why) override;
    void focusMessageField() override;
    void clearMessageField() override;
    void returnMessage(const QString &text) override;
    void setPolling(bool on) override;

    // Puts the login into the login field and confirms it as "ОК" does.
    void enterLogin(const QString &login);
    void setOwnColour(Rgb colour);
    void setStayOnTop(bool on);

public slots:
    // Button2 "ОК" and Enter in the login field.
    void confirmLogin();
    // Timer2: the hint has been shown long enough.
    void hideHint();

signals:
    void loginConfirmed(const QString &login);
    void messageEntered(const QString &text);
    void ownColourChosen(Rgb colour);
    // Timer1.
    void pollDue();
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBottomRow();
    bool filterLoginKey(const QKeyEvent &key);
    bool filterMessageKey(const QKeyEvent &key);
    void addressPerson(QListWidgetItem *item);
    void chooseOwnColour();
    void showHint(QWidget *at, const QString &text, int width);

    QPlainTextEdit *chatik_;
    QListWidget *userlist_;
    QLabel *label1_;
    QLineEdit *edit1_;
    QPushButton *button2_;
    QLineEdit *edit2_;
    QPushButton *button1_;
    ClickableLabel *colour_;
    QCheckBox *checkBox1_;
    QLabel *hint_;
    QLabel *trouble_;
    QTimer timer1_{this}; // children, so that tests find them by name
    QTimer timer2_{this};
    Rgb ownColour_ = kChatBlack;
};

} // namespace tesmi
