#include "Replies.h"

#include <QXmlStreamWriter>

#include <functional>

namespace tesmi::server {

namespace {

QByteArray document(const QString &root, const std::function<void(QXmlStreamWriter &)> &content)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(root);
    content(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace

QByteArray ChatReply(qint64 now, const Announcement &newest, const QList<ChatLine> &newestFirst,
                     const QList<Person> &people)
{
    return document(QStringLiteral("chat"), [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("info"));
        xml.writeTextElement(QStringLiteral("time"), QString::number(now));
        xml.writeStartElement(QStringLiteral("rooms"));
        if (!newest.version.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("room"));
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("kwentorbalChat"));
            xml.writeAttribute(QStringLiteral("version"), newest.version);
            xml.writeAttribute(QStringLiteral("url"), newest.url);
        }
        xml.writeEndElement();
        xml.writeEndElement();

        xml.writeStartElement(QStringLiteral("messages"));
        for (const ChatLine &line : newestFirst) {
            xml.writeEmptyElement(QStringLiteral("message"));
            xml.writeAttribute(QStringLiteral("time"), QString::number(line.time));
            xml.writeAttribute(QStringLiteral("login"), line.login);
            xml.writeAttribute(QStringLiteral("text"), line.text);
        }
        xml.writeEndElement();

        xml.writeStartElement(QStringLiteral("people"));
        for (const Person &person : people) {
            xml.writeEmptyElement(QStringLiteral("person"));
            xml.writeAttribute(QStringLiteral("group"), person.group);
            xml.writeAttribute(QStringLiteral("login"), person.login);
        }
        xml.writeEndElement();
    });
}

QByteArray TopReply(const QList<TopRow> &rows)
{
    return document(QStringLiteral("top"), [&](QXmlStreamWriter &xml) {
        for (const TopRow &row : rows) {
            xml.writeEmptyElement(QStringLiteral("user"));
            xml.writeAttribute(QStringLiteral("login"), row.login);
            xml.writeAttribute(QStringLiteral("speed"), QString::number(row.speed));
            xml.writeAttribute(QStringLiteral("avg_speed"), QString::number(row.averageSpeed));
            xml.writeAttribute(QStringLiteral("avg_errors"), row.averageMistakes);
            xml.writeAttribute(QStringLiteral("count"), QString::number(row.count));
        }
    });
}

QByteArray MailListReply(const QString &login, Folder folder, const QList<Letter> &oldestFirst)
{
    const bool inbox = folder == Folder::Inbox;
    return document(QStringLiteral("mail"), [&](QXmlStreamWriter &xml) {
        xml.writeTextElement(QStringLiteral("login"), login);
        xml.writeTextElement(QStringLiteral("folder"), inbox ? QStringLiteral("in") : QStringLiteral("out"));
        xml.writeStartElement(QStringLiteral("letters"));
        xml.writeAttribute(QStringLiteral("count"), QString::number(oldestFirst.size()));
        for (const Letter &letter : oldestFirst) {
            xml.writeStartElement(QStringLiteral("letter"));
            xml.writeAttribute(QStringLiteral("int_id"), QString::number(letter.id));
            xml.writeAttribute(QStringLiteral("time"), QString::number(letter.time));
            xml.writeAttribute(QStringLiteral("status"), letter.unread ? QStringLiteral("new") : QStringLiteral("read"));
            xml.writeAttribute(inbox ? QStringLiteral("from") : QStringLiteral("to"), letter.peer);
            xml.writeTextElement(QStringLiteral("theme"), letter.subject);
            xml.writeTextElement(QStringLiteral("text"), letter.text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

QByteArray ActionReply(const QString &action, int code, const QString &meaning)
{
    return document(QStringLiteral("reply"), [&](QXmlStreamWriter &xml) {
        xml.writeTextElement(QStringLiteral("action"), action);
        xml.writeStartElement(QStringLiteral("result"));
        xml.writeAttribute(QStringLiteral("code"), QString::number(code));
        xml.writeCharacters(meaning);
        xml.writeEndElement();
    });
}

QByteArray HtmlPage(const QString &title, const QString &paragraph, const QString &link)
{
    const QString linkHtml = link.isEmpty() ? QString()
                                            : QStringLiteral("<p><a href=\"%1\">%1</a></p>\n").arg(link.toHtmlEscaped());
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                          "<body><h1>%1</h1>\n<p>%2</p>\n%3</body></html>\n")
        .arg(title.toHtmlEscaped(), paragraph.toHtmlEscaped(), linkHtml)
        .toUtf8();
}

} // namespace tesmi::server
