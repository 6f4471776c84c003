// Replays the saved inputs of one fuzz target as ordinary test cases: each input
// once found a fault, and must now run to its end.
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

std::vector<std::string> findings()
{
    std::vector<std::string> names;
    for (const QString &name : QDir(QStringLiteral(TESMI_FINDINGS)).entryList(QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

class ReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayTest, RunsToItsEnd)
{
    QFile file(QDir(QStringLiteral(TESMI_FINDINGS)).filePath(QString::fromStdString(GetParam())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size())),
        0);
}

INSTANTIATE_TEST_SUITE_P(Findings, ReplayTest, ::testing::ValuesIn(findings()), [](const auto &info) {
    std::string name = info.param;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
