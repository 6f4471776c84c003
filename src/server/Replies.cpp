/*
 * Builds the XML reply bodies and a small HTML page as UTF-8 bytes. Each reply function drives one
 * XmlWriter through open, attribute, text and close calls. The writer keeps a stack of open
 * element names and a flag for a start tag still waiting for its ">", and the next child, text or
 * close decides how that tag ends. finish closes whatever is still open, so a reply may leave its
 * last elements unclosed.
 */
#include "Replies.h"

#include <charconv>
#include <string>
#include <vector>

namespace tesmi::server {

namespace {

// A minimal XML writer into UTF-8 bytes. Qt's stream writer costs the top's
// reply most of its speed (every small piece is escaped and appended on its
// own); the texts here were checked to be storable when they arrived, so only
// the markup characters and the line breaks need escaping.
class XmlWriter {
public:
    explicit XmlWriter(const char *root)
    {
        xml_.reserve(4096);
        xml_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        open(root);
    }

    // Any pending start tag is ended with ">" first, which makes the new element a child of the
    // open one.
    XmlWriter &open(const char *name)
    {
        closeStartTag();
        xml_ += '<';
        xml_ += name;
        // The stack keeps the pointer, not a copy, so every name must outlive the writer, as the
        // string literals passed here do.
        names_.push_back(name);
        startTagOpen_ = true;
        return *this;
    }
    // This is valid only while a start tag is open, right after open or another attribute; after
    // text or a child it would land in the content.
    XmlWriter &attribute(const char *name, const QString &value)
    {
        xml_ += ' ';
        xml_ += name;
        xml_ += "=\"";
        escape(value);
        xml_ += '"';
        return *this;
    }
    XmlWriter &attribute(const char *name, qint64 value)
    {
        // Any qint64 fits in 24 bytes of decimal: the longest takes 20 characters with its sign,
        // so to_chars cannot run out of room.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        xml_ += ' ';
        xml_ += name;
        xml_ += "=\"";
        xml_.append(digits, end);
        xml_ += '"';
        return *this;
    }
    XmlWriter &text(const QString &value)
    {
        closeStartTag();
        escape(value);
        return *this;
    }
    XmlWriter &close()
    {
        // An element with nothing inside becomes self-closing, so open("room"), its attributes and
        // close() give <room .../>.
        if (startTagOpen_) {
            xml_ += "/>";
            startTagOpen_ = false;
        } else {
            xml_ += "</";
            xml_ += names_.back();
            xml_ += '>';
        }
        names_.pop_back();
        return *this;
    }
    XmlWriter &element(const char *name, const QString &value) { return open(name).text(value).close(); }

    QByteArray finish()
    {
        while (!names_.empty())
            close();
        return QByteArray(xml_.data(), qsizetype(xml_.size()));
    }

private:
    void closeStartTag()
    {
        if (startTagOpen_)
            xml_ += '>';
        startTagOpen_ = false;
    }

    // Appends the text as UTF-8, escaped, copying the runs between the
    // characters that need a reference in one go.
    void escape(QStringView value)
    {
        // Every byte of a multi-byte UTF-8 character is 0x80 or above and matches no reference, so
        // non-ASCII text is copied within the runs unchanged.
        const QByteArray utf8 = value.toUtf8();
        const char *run = utf8.constData();
        const char *const end = run + utf8.size();
        for (const char *at = run; at != end; ++at) {
            if (const char *reference = referenceFor(*at)) {
                xml_.append(run, at);
                xml_ += reference;
                run = at + 1;
            }
        }
        xml_.append(run, end);
    }

    static const char *referenceFor(char c)
    {
        switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\'':
            return "&apos;";
        // Written as references, line breaks and tabs survive in attributes too.
        case '\t':
            return "&#9;";
        case '\n':
            return "&#10;";
        case '\r':
            return "&#13;";
        default:
            return nullptr;
        }
    }

    std::string xml_;
    std::vector<const char *> names_;
    bool startTagOpen_ = false;
};

} // namespace

QByteArray ChatReply(qint64 now, const Announcement &newest, const QList<ChatLine> &newestFirst,
                     const QList<Person> &people)
{
    XmlWriter xml("chat");
    xml.open("info").element("time", QString::number(now)).open("rooms");
    // The room appears only when a newest version is configured; otherwise the rooms element is
    // written empty.
    if (!newest.version.isEmpty())
        xml.open("room")
            .attribute("name", QStringLiteral("kwentorbalChat"))
            .attribute("version", newest.version)
            .attribute("url", newest.url)
            .close();
    // This closes rooms and then info, so messages becomes a sibling of info under chat.
    xml.close().close();

    xml.open("messages");
    for (const ChatLine &line : newestFirst)
        xml.open("message")
            .attribute("time", line.time)
            .attribute("login", line.login)
            .attribute("text", line.text)
            .close();
    xml.close();

    xml.open("people");
    for (const Person &person : people)
        xml.open("person").attribute("group", person.group).attribute("login", person.login).close();
    return xml.finish();
}

QByteArray TopReply(const QList<TopRow> &rows)
{
    XmlWriter xml("top");
    for (const TopRow &row : rows)
        xml.open("user")
            .attribute("login", row.login)
            .attribute("speed", row.speed)
            .attribute("avg_speed", row.averageSpeed)
            .attribute("avg_errors", row.averageMistakes)
            .attribute("count", row.count)
            .close();
    return xml.finish();
}

QByteArray MailListReply(const QString &login, Folder folder, const QList<Letter> &oldestFirst)
{
    const bool inbox = folder == Folder::Inbox;
    XmlWriter xml("mail");
    xml.element("login", login).element("folder", inbox ? QStringLiteral("in") : QStringLiteral("out"));
    // The count goes through the qint64 overload and is the number of letters listed below.
    xml.open("letters").attribute("count", oldestFirst.size());
    for (const Letter &letter : oldestFirst)
        xml.open("letter")
            .attribute("int_id", letter.id)
            .attribute("time", letter.time)
            .attribute("status", letter.unread ? QStringLiteral("new") : QStringLiteral("read"))
            .attribute(inbox ? "from" : "to", letter.peer)
            .element("theme", letter.subject)
            .element("text", letter.text)
            .close();
    return xml.finish();
}

QByteArray ActionReply(const QString &action, int code, const QString &meaning)
{
    XmlWriter xml("reply");
    // The meaning is the result's text, written after its code attribute; result and reply are
    // left for finish to close.
    xml.element("action", action).open("result").attribute("code", code).text(meaning);
    return xml.finish();
}

QByteArray HtmlPage(const QString &title, const QString &paragraph, const QString &link)
{
    // The link fills both %1 places, as the href and as the visible text, escaped once.
    const QString linkHtml =
        link.isEmpty() ? QString() : QStringLiteral("<p><a href=\"%1\">%1</a></p>\n").arg(link.toHtmlEscaped());
    // The multi-argument arg replaces %1, %2 and %3 in a single pass, so a title that contains
    // "%2" is not substituted again.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                          "<body><h1>%1</h1>\n<p>%2</p>\n%3</body></html>\n")
        .arg(title.toHtmlEscaped(), paragraph.toHtmlEscaped(), linkHtml)
        .toUtf8();
}

} // namespace tesmi::server
