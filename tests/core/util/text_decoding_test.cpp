/*
 * Tests DecodeText, which turns raw file bytes into text or nullopt, and WithLineFeeds. The
 * parameterised test writes kText in each usual encoding to a file and expects it back, with CR LF
 * and lone CR breaks reduced to LF. The other tests check when Windows-1251 is chosen and that
 * unpaired UTF-16 surrogates are refused.
 */
#include "util/TextDecoding.h"

#include "QtPrinters.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// Sample holding ё, an em dash, guillemets and a line feed, characters whose bytes differ between
// the encodings.
const QString kText = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\nЁлка — «ель».");

struct EncodingCase {
    const char *name;
    QByteArray bytes;
};

// Encodes text with a byte order mark in front, for the BOM cases.
QByteArray encoded(const char *encoding, const QString &text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

class TextDecodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TextDecodingTest, AFileWrittenInAnyUsualEncodingReadsBack)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("книга.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // value_or keeps a nullopt result from ever equalling kText.
    EXPECT_EQ(DecodeText(file.readAll()).value_or("not text"), kText);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, TextDecodingTest,
    ::testing::Values(EncodingCase{"utf8", kText.toUtf8()}, EncodingCase{"utf8_with_bom", encoded("UTF-8", kText)},
                      EncodingCase{"utf16le_with_bom", encoded("UTF-16LE", kText)},
                      EncodingCase{"utf16be_with_bom", encoded("UTF-16BE", kText)},
                      EncodingCase{"windows1251", QStringEncoder("windows-1251").encode(kText)},
                      EncodingCase{"windows1251_crlf",
                                   QStringEncoder("windows-1251").encode(QString(kText).replace("\n", "\r\n"))},
                      EncodingCase{"utf8_lone_cr", QString(kText).replace("\n", "\r").toUtf8()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LineFeedsTest, EveryLineBreakBecomesALineFeed)
{
    // Each CR LF pair and each lone CR becomes one LF, so a trailing CR LF CR LF gives two line
    // feeds.
    EXPECT_EQ(WithLineFeeds("а\r\nб\rв\nг\r\n\r\n"), "а\nб\nв\nг\n\n");
}

TEST(TextDecodingTest, Windows1251IsChosenOnlyWhenTheBytesAreNotUtf8)
{
    // "ё" in Windows-1251 is one byte, B8, which no UTF-8 text holds alone.
    EXPECT_EQ(DecodeText(QByteArray("\xB8\xEB\xEA\xE0")), "ёлка");
    // ASCII bytes are valid UTF-8 and decode unchanged.
    EXPECT_EQ(DecodeText(QByteArray("plain ASCII")), "plain ASCII");
}

TEST(TextDecodingTest, UnpairedSurrogateIsNotText)
{
    // UTF-16 with its mark: "a", a high surrogate with no low one after it, "b".
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE"
                                    "a\0"
                                    "\x3D\xD8"
                                    "b\0",
                                    8)),
              std::nullopt);
    EXPECT_EQ(DecodeText(QByteArray("\xFE\xFF"
                                    "\0a"
                                    "\xDC\x00"
                                    "\0b",
                                    8)),
              std::nullopt)
        << "a lone low one";
    // A high surrogate followed by its low one forms a valid pair and decodes to the emoji.
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE"
                                    "a\0"
                                    "\x3D\xD8\x00\xDE",
                                    8)),
              QString::fromUtf8("a😀"));
}

} // namespace
