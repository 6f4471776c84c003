#pragma once

#include "online/HttpTransfer.h"
#include "online/OnlineTop.h"
#include "online/ServiceRequests.h"

#include <QObject>

namespace tesmi {

class AccessSwitch;
class AppPaths;
class Database;
class Guard;
class Prompts;
struct ServerAddress;

// The top takes a mistake rate of at most this.
inline const QString kTopMistakesCeiling = QStringLiteral("100,00");

// One's own summary of a mode as the summary panel shows it, as the top
// receives it: "0,00" mistakes before the first race, and a rate over 100 %
// as kTopMistakesCeiling.
TopEntry OwnTopEntry(Database &db, const QString &mode);

// The online top's command (SpeedButton9Click, F7) without its window: the
// checks, posting one's own summary of the mode, reading the mode's top and
// building its table. The requests run in the background; a failed one ends
// the command without a word, bar a refusal of the login.
class TopCommand : public QObject {
    Q_OBJECT
public:
    TopCommand(Database &db, const AppPaths &paths, const Guard &guard, Prompts &prompts,
               const AccessSwitch &accessSwitch, QObject *parent = nullptr);

    // For the mode the main window shows. Does nothing while an earlier command
    // is under way.
    void SpeedButton9Click(const QString &mode);
    bool busy() const { return transfer_.busy(); }

signals:
    // The table to show, with its banner.
    void ready(const tesmi::TopTable &table, const QString &banner);

private:
    void ReadTop(const ServerAddress &server, const QString &mode, const QString &login);
    void ShowTop(const QString &mode, const QString &login, const QString &replyFile);

    Database &db_;
    const AppPaths &paths_;
    const Guard &guard_;
    Prompts &prompts_;
    const AccessSwitch &accessSwitch_;
    HttpTransfer transfer_;
};

} // namespace tesmi
