/*
 * Tests the FTP client and its background wrapper against FtpServer, a local test server that
 * serves files put into its folder. FtpClient is called directly for listing, downloads with
 * progress callbacks and uploads. Its failures, when the server stops, goes silent, is absent or
 * refuses writes, come out as CurlError. FtpTransfer is checked through QSignalSpy: startListing
 * and startDownload return at once and report through the listed, progress and downloaded signals,
 * where an error text is empty on success. A downloaded dictionary is then installed into a
 * temporary database.
 */
#include "online/FtpClient.h"
#include "online/FtpTransfer.h"
#include "online/Repository.h"

#include "storage/Schema.h"

#include "FtpServer.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// Builds a dictionary file of CRLF lines: two empty lines, SQL to drop and create the table and
// insert its type row, then one line per text.
QByteArray dictionary(const QString &table, int texts)
{
    QStringList lines{"", "", "DROP TABLE IF EXISTS " + table,
                      "CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, text TEXT, type TEXT, subtype TEXT)",
                      "INSERT INTO " + table + " (type, subtype) VALUES ('text', 'text')"};
    for (int i = 0; i < texts; ++i)
        lines << QStringLiteral("Текст номер %1, достаточно длинный для набора.").arg(i);
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a missing file never equals
    // non-empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FtpClientTest, ListsPlainFilesWithTheirSizes)
{
    FtpServer server;
    server.put("AAAAaaab.ttb", QByteArray(104857, 'x'));
    server.put("!AAAAaaab.ttb", "book");
    server.put("notes.txt", "n");
    // A subfolder sits beside the files; the listing must hold the three plain files with their
    // exact byte sizes and leave the folder out.
    QDir(server.folder.path()).mkdir("folder.ttb");
    FtpClient client(server.account());
    QMap<QString, qint64> listed;
    for (const RemoteFileInfo &file : client.listFiles())
        listed[file.name] = file.size;
    EXPECT_EQ(listed, (QMap<QString, qint64>{{"AAAAaaab.ttb", 104857}, {"!AAAAaaab.ttb", 4}, {"notes.txt", 1}}));
    EXPECT_EQ(client.fileSize("AAAAaaab.ttb"), 104857);
}

TEST(FtpClientTest, DownloadReportsGrowingProgressUpToTheSize)
{
    FtpServer server;
    const QByteArray bytes = dictionary("AAAAaaab", 5000);
    server.put("AAAAaaab.ttb", bytes);
    QTemporaryDir target;
    const QString path = target.filePath("AAAAaaab.ttb");
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(bytes.size() * 2, 'z')); // replaced, not appended to
    stale.close();

    QList<std::pair<qint64, qint64>> steps;
    // The callback records every pair of received and total bytes.
    FtpClient(server.account()).download("AAAAaaab.ttb", path, [&](qint64 received, qint64 total) {
        steps.append({received, total});
    });
    EXPECT_EQ(readFile(path), bytes);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
    // The last report gives the full size for both values, and received strictly grows from one
    // report to the next.
    for (qsizetype i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i].first, steps[i - 1].first);
}

TEST(FtpClientTest, ServerStoppingMidTransferFailsAndLeavesNoFile)
{
    // The constructor argument throttles sending, so the 2 MiB file comes in bursts and the
    // callback can stop the server after the first bytes arrive.
    FtpServer server(64 * 1024);
    server.put("AAAAaaab.ttb", QByteArray(2 * 1024 * 1024, 'x'));
    QTemporaryDir target;
    const QString path = target.filePath("AAAAaaab.ttb");
    qint64 receivedWhenStopped = 0;
    EXPECT_THROW(FtpClient(server.account())
                     .download("AAAAaaab.ttb", path,
                               [&](qint64 received, qint64) {
                                   if (received > 0 && receivedWhenStopped == 0) {
                                       receivedWhenStopped = received;
                                       server.stop();
                                   }
                               }),
                 CurlError);
    EXPECT_GT(receivedWhenStopped, 0);
    // A failed download leaves no partly written target behind.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(FtpClientTest, SilentServerIsAbandonedAfterTheIdleTime)
{
    // The throttle sends in bursts well inside the idle time.
    FtpServer server(512 * 1024);
    server.put("AAAAaaab.ttb", QByteArray(16 * 1024 * 1024, 'x'));
    QTemporaryDir target;
    bool paused = false;
    // The second argument is the idle time. Pausing after the first bytes keeps the server silent
    // past it, which must end in CurlError rather than a hang.
    EXPECT_THROW(FtpClient(server.account(), 2)
                     .download("AAAAaaab.ttb", target.filePath("AAAAaaab.ttb"),
                               [&](qint64 received, qint64) {
                                   if (received > 0 && !paused) {
                                       paused = true;
                                       server.pause();
                                   }
                               }),
                 CurlError);
    EXPECT_TRUE(paused);
}

TEST(FtpClientTest, NoServerFailsWithADescription)
{
    // Listening and then closing gives a local port with nothing behind it, so the connection is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    try {
        FtpClient({"127.0.0.1", port, "reader", "x"}).listFiles();
        FAIL() << "listed without a server";
    } catch (const CurlError &error) {
        // The error must carry some text to show.
        EXPECT_FALSE(QString::fromUtf8(error.what()).isEmpty());
    }
}

TEST(FtpClientTest, UploadStoresTheNameAsItIsReplacingAnOldFile)
{
    FtpServer server(0, FtpServer::Access::Writable);
    // The remote name is used as given: %20 is not decoded to a space, and the existing file of
    // that name is overwritten.
    server.put("my%20racer.png", QByteArray(5000, 'o'));
    QTemporaryDir source;
    const QString path = source.filePath("bar.png");
    const QByteArray bytes("\x89PNG new picture");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    FtpClient client(server.account());
    client.upload(path, "my%20racer.png");
    EXPECT_EQ(server.stored("my%20racer.png"), bytes);
    EXPECT_FALSE(QFile::exists(server.folder.filePath("my racer.png")));
}

TEST(FtpClientTest, RefusedUploadFails)
{
    FtpServer server; // read-only
    QTemporaryDir source;
    QFile file(source.filePath("bar.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("picture");
    file.close();
    EXPECT_THROW(FtpClient(server.account()).upload(file.fileName(), "bar.png"), CurlError);
    // A missing local file throws too, and neither attempt leaves a file on the server.
    EXPECT_THROW(FtpClient(server.account()).upload(source.filePath("missing.png"), "bar.png"), CurlError);
    EXPECT_FALSE(QFile::exists(server.folder.filePath("bar.png")));
}

class FtpTransferTest : public TempDatabaseTest {};

// The window's road: list, download in the background with progress, install,
// all without blocking the thread that asked.
TEST_F(FtpTransferTest, ListsDownloadsAndInstallsInTheBackground)
{
    EnsureSchema(*db);
    FtpServer server;
    server.put("AAAAaaab.ttb", dictionary("AAAAaaab", 3000));
    FtpTransfer transfer(server.account());

    // The spy is created before starting, so an early emission is not missed.
    QSignalSpy listed(&transfer, &FtpTransfer::listed);
    transfer.startListing();
    ASSERT_TRUE(listed.wait(15000));
    // Argument 1 of listed is the error text, empty on success; argument 0 is the file list.
    EXPECT_EQ(listed.at(0).at(1).toString(), QString());
    const auto files = listed.at(0).at(0).value<QList<RemoteFileInfo>>();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].name, "AAAAaaab.ttb");

    QSignalSpy progress(&transfer, &FtpTransfer::progress);
    QSignalSpy downloaded(&transfer, &FtpTransfer::downloaded);
    const QString path = dir.filePath("AAAAaaab.ttb");
    transfer.startDownload("AAAAaaab.ttb", path);
    // busy is still true right after startDownload returns, so the download did not finish on the
    // calling thread.
    EXPECT_TRUE(transfer.busy());
    ASSERT_TRUE(downloaded.wait(15000));
    EXPECT_EQ(downloaded.at(0).at(0).toString(), QString());
    ASSERT_FALSE(progress.isEmpty());
    // The final progress gives the listed size as both received and total.
    EXPECT_EQ(progress.last().at(0).toLongLong(), files[0].size);
    EXPECT_EQ(progress.last().at(1).toLongLong(), files[0].size);

    // The downloaded file installs as a dictionary, and all 3000 texts end up in table AAAAaaab.
    EXPECT_EQ(InstallDictionary(*db, path, "AAAAaaab.ttb"), "Словарь \"Аб\" успешно переустановлен");
    EXPECT_EQ(db->Query("SELECT count(*) FROM AAAAaaab").value(), "3000");
}

TEST_F(FtpTransferTest, UnreachableServerReportsAnError)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    FtpTransfer transfer({"127.0.0.1", port, "reader", "x"});
    QSignalSpy listed(&transfer, &FtpTransfer::listed);
    transfer.startListing();
    ASSERT_TRUE(listed.wait(15000));
    // The failure arrives through listed as a non-empty error text, not as an exception.
    EXPECT_FALSE(listed.at(0).at(1).toString().isEmpty());
}

} // namespace

int main(int argc, char **argv)
{
    // A QCoreApplication must exist before the tests run, so that QSignalSpy::wait has an event
    // loop for FtpTransfer's signals.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
