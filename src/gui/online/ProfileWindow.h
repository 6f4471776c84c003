#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tesmi {

struct AppContext;
class ClickableLabel;
class LoginKeyCheck;
enum class KeyCheck;
class UserbarPanel;
class UserbarUpload;

// Tprofile: totals over every mode, the auto-replace words, the switch that
// keeps the program offline, the login and its key, and the userbar made and
// uploaded.
class ProfileWindow : public QDialog {
    Q_OBJECT
public:
    // LoadProfileSettings: the switch as the run has it, the words as stored.
    explicit ProfileWindow(AppContext &context, QWidget *parent = nullptr);
    ~ProfileWindow() override;

    // The owned car, drawn on the userbar.
    void setCarPicture(const QPixmap &car);
    // Shows the window modally with its totals computed afresh.
    int exec() override;
    void ShowProfileTotals();

signals:
    void loginChanged(const QString &login);

private:
    void SaveProfileSettings();
    void MakeUserbar();
    void userbarUploaded(const QString &error);
    void failUserbar(const QString &why);
    void changeLogin();
    void takeLogin(const QString &login);
    void showLogin(const QString &login);
    void showKey();
    void applyKey();
    void keyChecked(const QString &login, const QByteArray &key, KeyCheck outcome);

    AppContext &context_;
    QLabel *login_;
    ClickableLabel *changeLogin_;
    QLineEdit *key_;
    QPushButton *keyButton_;
    LoginKeyCheck *keyCheck_;
    QLabel *races_;
    QLabel *average_;
    QLabel *rank_;
    QPlainTextEdit *words_;
    QCheckBox *accessSwitch_;
    QPushButton *save_;
    UserbarPanel *userbar_;
    QLabel *captured_;
    QPushButton *userbarButton_;
    QLineEdit *link_;
    UserbarUpload *upload_;
    QString uploading_; // the local picture while it is uploaded
};

} // namespace tesmi
