#include "online/TopCommand.h"

#include "online/Login.h"
#include "online/LoginKey.h"
#include "online/ReplyReader.h"
#include "online/ServerRefusal.h"
#include "online/ServiceAccess.h"
#include "online/ServiceRequests.h"
#include "platform/Prompts.h"
#include "progress/ModeSummary.h"

namespace tesmi {

TopEntry OwnTopEntry(Database &db, const QString &mode)
{
    const ModeSummary summary = ReadModeSummary(db, mode);
    QString mistakes = summary.ModeResultCount > 0 ? summary.ModeAverageMistakes : QStringLiteral("0,00");
    // A race counts a mistake each time the input goes wrong, so more mistakes
    // than characters are possible; the top takes a percentage.
    if (ReadMistakesPercent(mistakes.toStdString()).value_or(0) > 100)
        mistakes = kTopMistakesCeiling;
    return {QString::number(summary.ModeBestSpeed), QString::number(summary.ModeAverageSpeed), mistakes,
            QString::number(summary.ModeResultCount)};
}

TopCommand::TopCommand(Database &db, const AppPaths &paths, const Guard &guard, Prompts &prompts,
                       const AccessSwitch &accessSwitch, QObject *parent)
    : QObject(parent), db_(db), paths_(paths), guard_(guard), prompts_(prompts), accessSwitch_(accessSwitch),
      transfer_(HttpLimits{}, this)
{
    connect(&transfer_, &HttpTransfer::untrusted, this, [this](const QString &why) { prompts_.message(why); });
}

void TopCommand::SpeedButton9Click(const QString &mode)
{
    if (transfer_.busy())
        return;
    if (accessSwitch_.ticked()) {
        prompts_.message(kInternetRestrictedMessage);
        return;
    }
    if (!HasOnlineTop(mode)) {
        prompts_.message(kTopNotAvailableMessage);
        return;
    }
    // From here on a failure ends the command without a word, unless the
    // server is not trusted or refuses the result: that the user must hear of.
    const ServerAddress server = ReadServerAddress(paths_, ServerKind::Service);
    if (!server.configured())
        return;
    const QString login = UserLogin(db_);
    // Without a login there is nothing of one's own to post; the top is still shown.
    if (login.isEmpty()) {
        ReadTop(server, mode, login);
        return;
    }
    TopEntry own;
    try {
        own = OwnTopEntry(db_, mode);
    } catch (const std::exception &) {
        return;
    }
    transfer_.setLoginKey(LoginKeyStore(paths_).readOrMake());
    transfer_.post(server, TopWriteTarget(GameType(mode), login, own),
                   [this, server, mode, login](const QString &error) {
                       if (error.isEmpty())
                           ReadTop(server, mode, login);
                       else if (IsServerRefusal(error))
                           prompts_.message(error);
                   });
}

void TopCommand::ReadTop(const ServerAddress &server, const QString &mode, const QString &login)
{
    const QString gameType = GameType(mode);
    const QString replyFile = ReplyFilePath(paths_, TopReplyFile(gameType));
    transfer_.get(server, TopReadTarget(gameType), replyFile, [this, mode, login, replyFile](const QString &error) {
        if (error.isEmpty())
            ShowTop(mode, login, replyFile);
    });
}

void TopCommand::ShowTop(const QString &mode, const QString &login, const QString &replyFile)
{
    ReplyNode reply;
    try {
        reply = LoadReply(replyFile);
    } catch (const ReplyError &) {
        return;
    }
    const TopTable table = TopTable::FromReply(reply, login, guard_);
    emit ready(table, table.Banner(mode));
}

} // namespace tesmi
