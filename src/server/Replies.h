#pragma once

#include "ServerStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The XML replies, in the shapes the program reads by position (see
// docs/protocol.md). Every text is escaped, so whatever a user wrote comes
// back exactly and cannot break the document.
namespace tesmi::server {

struct Person {
    QString group; // "moder", "member" or "banned"
    QString login;
};

struct Announcement {
    QString version; // empty: nothing to announce
    QString url;
};

QByteArray ChatReply(qint64 now, const Announcement &newest, const QList<ChatLine> &newestFirst,
                     const QList<Person> &people);
QByteArray TopReply(const QList<TopRow> &rows);
QByteArray MailListReply(const QString &login, Folder folder, const QList<Letter> &oldestFirst);
QByteArray ActionReply(const QString &action, int code, const QString &meaning);

// A small page for a browser.
QByteArray HtmlPage(const QString &title, const QString &paragraph, const QString &link);

} // namespace tesmi::server
