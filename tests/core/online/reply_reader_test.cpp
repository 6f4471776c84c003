/*
 * Tests the reader of server XML replies: ParseReply builds a tree of ReplyNode, and NodeCount,
 * NodeAt, NamedValue and AttributeValue walk it by position or by name. A node's positions count
 * its attributes first, in written order, then its child elements and text nodes, leaving out
 * whitespace-only text. So an attribute added to a root shifts every child's index. Out-of-range
 * positions give empty nodes instead of failing, while input that is not well-formed XML, or a
 * file that cannot be read, throws ReplyError.
 */
#include "online/ReplyReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// Names of a node's nodes in the order positions count them.
QStringList names(const ReplyNode &node)
{
    QStringList result;
    for (int i = 0; i < NodeCount(node); ++i)
        result << (NodeAt(node, i).name.isEmpty() ? QStringLiteral("#text") : NodeAt(node, i).name);
    return result;
}

TEST(ReplyReaderTest, CountsAttributesThenChildrenAndSkipsWhiteSpace)
{
    const ReplyNode root = ParseReply("<?xml version=\"1.0\"?>\n<any b=\"2\" a=\"1\">\n  <x>one</x>\n  loose text\n"
                                      "  <y/>\n</any>\n");
    EXPECT_EQ(root.name, "any");
    // Attributes b then a keep their written order, and only the loose text between x and y counts
    // as a text node.
    EXPECT_EQ(names(root), (QStringList{"b", "a", "x", "#text", "y"}));
    EXPECT_EQ(NodeAt(root, 2).value, "one");
    EXPECT_EQ(NodeAt(root, 3).value.trimmed(), "loose text");
}

TEST(ReplyReaderTest, AnAttributeOnTheRootShiftsEveryPosition)
{
    const QByteArray plain = "<chat><info/><messages><m login=\"Kate\"/></messages></chat>";
    const QByteArray shifted = "<chat server=\"x\"><info/><messages><m login=\"Kate\"/></messages></chat>";
    // Without a root attribute, messages sits at position 1; with server="x" it moves to 2 and
    // info moves to 1.
    EXPECT_EQ(NamedValue(NodeAt(NodeAt(ParseReply(plain), 1), 0), "login"), "Kate");
    EXPECT_EQ(NodeAt(ParseReply(shifted), 1).name, "info");
    EXPECT_EQ(NamedValue(NodeAt(NodeAt(ParseReply(shifted), 2), 0), "login"), "Kate");
}

TEST(ReplyReaderTest, NamedValueTakesTheFirstAttributeOrElementOfThatName)
{
    const ReplyNode letter = ParseReply("<letter text=\"attribute first\" time=\"7\">"
                                        "<text>element <b>with</b> parts</text><theme>Тема</theme><time>8</time>"
                                        "</letter>");
    // The text attribute wins over the element of the same name. Lookup is case-sensitive, so Time
    // finds nothing.
    EXPECT_EQ(NamedValue(letter, "text"), "attribute first");
    EXPECT_EQ(NamedValue(letter, "theme"), "Тема");
    EXPECT_EQ(NamedValue(letter, "time"), "7");
    EXPECT_EQ(NamedValue(letter, "Time"), "");
    EXPECT_EQ(NamedValue(NodeAt(letter, 2), "b"), "with");
    // An element's value joins all its nested text, including the text inside b.
    EXPECT_EQ(NodeAt(letter, 2).value, "element with parts");

    const ReplyNode elementOnly = ParseReply("<m><login>Anna</login></m>");
    EXPECT_EQ(NamedValue(elementOnly, "login"), "Anna");
    EXPECT_EQ(AttributeValue(elementOnly, "login"), "");
    EXPECT_EQ(AttributeValue(ParseReply("<m login=\"Anna\"/>"), "login"), "Anna");
}

TEST(ReplyReaderTest, KeepsTextExactlyAsSent)
{
    const ReplyNode message = ParseReply("<m text=\"&lt;b&gt; &amp; &quot;q&quot; &#10;№\"><t>     </t></m>");
    EXPECT_EQ(NamedValue(message, "text"), "<b> & \"q\" \n№");
    // A text of spaces is a value, though not a node of its own.
    EXPECT_EQ(NamedValue(message, "t"), "     ");
    // The spaces inside t form its value but no child node, so t counts none.
    EXPECT_EQ(NodeCount(NodeAt(message, 1)), 0);
}

TEST(ReplyReaderTest, MissingPartsReadAsEmpty)
{
    const ReplyNode root = ParseReply("<top/>");
    EXPECT_EQ(NodeCount(root), 0);
    EXPECT_EQ(NodeAt(root, 0).value, "");
    // Chained lookups past the end stay empty at every step, and a negative position is treated
    // the same way.
    EXPECT_EQ(NodeCount(NodeAt(NodeAt(root, 5), 1)), 0);
    EXPECT_EQ(NamedValue(NodeAt(root, -1), "code"), "");
}

TEST(ReplyReaderTest, RefusesWhatIsNotWellFormed)
{
    // The inputs are: empty, unclosed, mismatched tags, bare text, two roots, an undefined entity,
    // and a truncated HTML error page.
    for (const QByteArray &bad :
         {QByteArray(), QByteArray("<a>"), QByteArray("<a></b>"), QByteArray("plain text"), QByteArray("<a/><b/>"),
          QByteArray("<a>&undefined;</a>"), QByteArray("<html><body>502 Bad Gateway")})
        EXPECT_THROW(ParseReply(bad), ReplyError) << bad.constData();
}

TEST(ReplyReaderTest, LoadsAFileAndRefusesAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("1.xml");
    // Reading before the file exists must throw, not return an empty tree.
    EXPECT_THROW(LoadReply(path), ReplyError);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<chat><a>Ёж</a></chat>");
    file.close();
    // The file's UTF-8 bytes come back as the same letters.
    EXPECT_EQ(NodeAt(LoadReply(path), 0).value, "Ёж");
}

} // namespace
