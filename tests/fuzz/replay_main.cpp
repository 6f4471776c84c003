// Replays the saved inputs of one fuzz target as ordinary test cases: its seeds,
// and the findings, each of which once found a fault; every one must now run to
// its end.
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Paths of the inputs kept in one folder; none when there is no such folder.
std::vector<std::string> inputs(const QString &folder)
{
    std::vector<std::string> paths;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        paths.push_back(dir.filePath(name).toStdString());
    return paths;
}

std::string testName(const ::testing::TestParamInfo<std::string> &info)
{
    std::string name = QFileInfo(QString::fromStdString(info.param)).fileName().toStdString();
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class ReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayTest, RunsToItsEnd)
{
    QFile file(QString::fromStdString(GetParam()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size())),
        0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReplayTest, ::testing::ValuesIn(inputs(QStringLiteral(TESMI_SEEDS))), testName);
INSTANTIATE_TEST_SUITE_P(Findings, ReplayTest, ::testing::ValuesIn(inputs(QStringLiteral(TESMI_FINDINGS))), testName);

} // namespace
