/*
 * Turns a service reply's XML into a tree of ReplyNode and reads its parts by position or by name.
 * ParseReply reads the whole document and hands its first start element to readElement, which
 * recurses through the children. Each node's nodes list holds the element's attributes first, then
 * its child elements and non-blank text in document order. NodeAt returns one shared empty node
 * when a position is out of range, so callers read missing parts as empty values.
 */
#include "online/ReplyReader.h"

#include <QFile>
#include <QXmlStreamReader>

namespace tesmi {

namespace {

// Reads the element the reader stands on, up to its end tag.
ReplyNode readElement(QXmlStreamReader &reader)
{
    ReplyNode element;
    element.name = reader.qualifiedName().toString();
    // Attributes are appended first, so they take the lowest positions.
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        element.nodes.append({attribute.qualifiedName().toString(), attribute.value().toString(), true, {}});
    // Stops at this element's own end tag; the end tags of nested elements are consumed by the
    // recursive calls. It also stops on a parse error.
    while (reader.readNext() != QXmlStreamReader::EndElement && !reader.hasError()) {
        if (reader.isStartElement()) {
            ReplyNode child = readElement(reader);
            // An element's value gathers all text below it: <a>x<b>y</b>z</a> gives a the value
            // "xyz" and three nodes, text x, element b and text z.
            element.value += child.value;
            element.nodes.append(std::move(child));
        } else if (reader.isCharacters()) {
            const QString text = reader.text().toString();
            element.value += text;
            // White-space-only text still adds to value but takes no position.
            if (!reader.isWhitespace())
                element.nodes.append({QString(), text, false, {}});
        }
    }
    return element;
}

} // namespace

ReplyNode ParseReply(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    ReplyNode root;
    bool found = false;
    // The loop keeps reading after the root element so that a parse error anywhere in the document
    // shows up in hasError.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !found) {
            root = readElement(reader);
            found = true;
        }
    }
    if (reader.hasError())
        throw ReplyError("malformed reply: " + reader.errorString().toStdString());
    if (!found)
        throw ReplyError("reply without an element");
    return root;
}

ReplyNode LoadReply(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReplyError("cannot read " + path.toStdString());
    return ParseReply(file.readAll());
}

int NodeCount(const ReplyNode &node)
{
    return int(node.nodes.size());
}

const ReplyNode &NodeAt(const ReplyNode &node, int index)
{
    // A static node lives for the whole run, so the returned reference never dangles.
    static const ReplyNode none;
    return index >= 0 && index < node.nodes.size() ? node.nodes.at(index) : none;
}

QString NamedValue(const ReplyNode &node, const QString &name)
{
    // The empty-name test skips text nodes, so the first attribute or child element with that name
    // wins.
    for (const ReplyNode &part : node.nodes)
        if (!part.name.isEmpty() && part.name == name)
            return part.value;
    return QString();
}

QString AttributeValue(const ReplyNode &node, const QString &name)
{
    // Only attributes match here; a child element with the same name is ignored.
    for (const ReplyNode &part : node.nodes)
        if (part.attribute && part.name == name)
            return part.value;
    return QString();
}

} // namespace tesmi
