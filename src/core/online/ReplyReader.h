#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

// The service replies are small XML documents whose parts are addressed by
// position. The nodes of an element, as positions count them, are its
// attributes in document order followed by its child elements and its text
// that is not only white space.
namespace tesmi {

// A reply that is not well-formed XML, or a reply file that cannot be read.
class ReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplyNode {
    QString name;  // empty for a text node
    QString value; // an attribute's value, an element's whole text content, a text node's text
    bool attribute = false;
    QList<ReplyNode> nodes;
};

// The document's first element, whatever its name.
ReplyNode ParseReply(const QByteArray &xml);
ReplyNode LoadReply(const QString &path);

int NodeCount(const ReplyNode &node);
// The node at a zero-based position; an empty node when there is none, so a
// missing part of a reply reads as empty values.
const ReplyNode &NodeAt(const ReplyNode &node, int index);
// The value of the first attribute or child element of that exact name; empty
// when there is none.
QString NamedValue(const ReplyNode &node, const QString &name);
QString AttributeValue(const ReplyNode &node, const QString &name);

} // namespace tesmi
