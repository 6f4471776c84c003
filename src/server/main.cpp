// tesmi-server: the top, chat and mail service for a group of typists.
//
//   tesmi-server --data DIR [--database URL] [--host ADDRESS] [--port N] [--access-log FILE]   serve until stopped
//   tesmi-server mail --data DIR [--database URL] --from LOGIN --to LOGIN --subject TEXT --text TEXT
//   tesmi-server inbox --data DIR [--database URL] LOGIN
//   tesmi-server chat say --data DIR [--database URL] [--as LOGIN] TEXT
//   tesmi-server chat ban|unban --data DIR [--database URL] LOGIN
//   tesmi-server migrate --from DIR --to URL
//
// The data folder holds server.ini and the userbars, and the database
// (tesmi.db) unless --database names a PostgreSQL one (postgresql://…).

#include "ServerConfig.h"
#include "ServerStore.h"
#include "Service.h"
#include "StoreMigration.h"

#include "online/ServiceConventions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <httplib.h>

#include <sys/socket.h>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace tesmi::server;

namespace {

constexpr size_t kMaxBodyBytes = 8192;
// Each open connection holds a thread while it lives: this many clients are
// served at once, the others wait for a thread.
constexpr size_t kThreads = 128;

QString dataFile(const QString &dataDir, const QString &name)
{
    return QDir(dataDir).filePath(name);
}

void print(const QString &text)
{
    std::fputs(qPrintable(text + u'\n'), stdout);
    std::fflush(stdout);
}

int fail(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("tesmi-server: ") + text + u'\n'), stderr);
    return 1;
}

// One line per answered request, "2024-05-01T12:00:00 GET /TT/… 200", appended
// to a file; the server's threads take turns.
class AccessLog {
public:
    explicit AccessLog(const QString &path) : file_(path.isEmpty() ? nullptr : std::fopen(qPrintable(path), "a")) {}
    ~AccessLog()
    {
        if (file_)
            std::fclose(file_);
    }
    bool failed(const QString &path) const { return !path.isEmpty() && !file_; }

    void write(const httplib::Request &request, const httplib::Response &response)
    {
        if (!file_)
            return;
        const std::string line = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + ' ' + request.method
                                 + ' ' + request.target + ' ' + std::to_string(response.status) + '\n';
        const std::lock_guard<std::mutex> lock(mutex_);
        std::fputs(line.c_str(), file_);
        std::fflush(file_);
    }

private:
    std::FILE *file_;
    std::mutex mutex_;
};

int serve(ServerStore &store, const QString &dataDir, const QString &host, int port, const QString &accessLogPath)
{
    AccessLog accessLog(accessLogPath);
    if (accessLog.failed(accessLogPath))
        return fail(QStringLiteral("cannot write the access log %1").arg(accessLogPath));
    Service service(LoadConfig(dataDir), store);
    const QString userbars = dataFile(dataDir, QStringLiteral("userbars"));
    QDir().mkpath(userbars);

    // SIGINT and SIGTERM stop the server from a thread of their own, not from
    // inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    httplib::Server http;
    http.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    http.set_payload_max_length(kMaxBodyBytes);
    // The reply's header and body go out in two writes; with Nagle's algorithm
    // the second waits for the client's delayed acknowledgement (40 ms).
    http.set_tcp_nodelay(true);
    // A kept-alive connection holds one of the threads: the programs' polls
    // (every three seconds at most) open a new one rather than hold a thread.
    http.set_keep_alive_max_count(1000);
    http.set_keep_alive_timeout(2);
    // cpp-httplib listens with a backlog of five connections: a class starting
    // the program at once would wait for retried handshakes. The socket is
    // remembered here and given a longer queue once it listens.
    int listening = -1;
    http.set_socket_options([&listening](int socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    // Logged before the reply goes out, so the line is there once a client has its answer.
    http.set_post_routing_handler([&accessLog](const httplib::Request &request, httplib::Response &response) {
        accessLog.write(request, response);
    });
    http.set_mount_point("/TT/userbars", userbars.toStdString());
    http.set_pre_routing_handler([&](const httplib::Request &request, httplib::Response &response) {
        if (request.path.rfind("/TT/userbars/", 0) == 0)
            return httplib::Server::HandlerResponse::Unhandled;
        const HttpReply reply = service.handle(request.method, request.target);
        response.status = reply.status;
        response.set_content(reply.body.constData(), size_t(reply.body.size()), reply.contentType.c_str());
        return httplib::Server::HandlerResponse::Handled;
    });

    const std::string address = host.toStdString();
    const int bound = port == 0 ? http.bind_to_any_port(address) : (http.bind_to_port(address, port) ? port : -1);
    if (bound <= 0)
        return fail(QStringLiteral("cannot listen on %1:%2").arg(host).arg(port));
    ::listen(listening, SOMAXCONN);
    std::thread([&http, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        http.stop();
    }).detach();
    print(QStringLiteral("tesmi-server listening on %1:%2, data in %3").arg(host).arg(bound).arg(dataDir));
    return http.listen_after_bind() ? 0 : fail(QStringLiteral("the server stopped on an error"));
}

int sendMail(ServerStore &store, const QCommandLineParser &options, const QString &dataDir)
{
    Service service(LoadConfig(dataDir), store);
    const CommandOutcome outcome =
        service.sendLetter(options.value("from"), options.value("to"), options.value("subject"), options.value("text"));
    if (!outcome.isEmpty())
        return fail(outcome);
    print(QStringLiteral("sent"));
    return 0;
}

int listInbox(ServerStore &store, const QString &login)
{
    for (const Letter &letter : store.letters(login, Folder::Inbox, 1000))
        print(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                  .arg(letter.id)
                  .arg(QDateTime::fromSecsSinceEpoch(letter.time).toString(Qt::ISODate), letter.peer,
                       letter.unread ? QStringLiteral("new") : QStringLiteral("read"), letter.subject,
                       letter.text.simplified()));
    return 0;
}

int chat(ServerStore &store, const QCommandLineParser &options, const QString &dataDir, const QStringList &arguments)
{
    const QString command = arguments.value(1);
    const QString argument = arguments.mid(2).join(u' ');
    if (command == QStringLiteral("say")) {
        Service service(LoadConfig(dataDir), store);
        const QString login = options.isSet("as") ? options.value("as") : QStringLiteral("SYSTEM");
        const CommandOutcome outcome = service.say(login, argument);
        return outcome.isEmpty() ? 0 : fail(outcome);
    }
    if (arguments.size() != 3 || !tesmi::IsValidLogin(argument))
        return fail(QStringLiteral("chat ban and chat unban take one login"));
    if (command == QStringLiteral("ban")) {
        store.ban(argument);
        return 0;
    }
    if (command == QStringLiteral("unban")) {
        if (store.unban(argument))
            return 0;
        if (LoadConfig(dataDir).banned.contains(argument, Qt::CaseInsensitive))
            return fail(argument + QStringLiteral(" is banned in ") + ConfigPath(dataDir)
                        + QStringLiteral("; remove it there"));
        return fail(argument + QStringLiteral(" is not banned"));
    }
    return fail(QStringLiteral("chat takes say, ban or unban"));
}

int migrate(const QString &fromDir, const QString &toAddress)
{
    if (fromDir.isEmpty() || toAddress.isEmpty())
        return fail(QStringLiteral("migrate takes --from DIR --to postgresql://…"));
    if (!QFileInfo::exists(dataFile(fromDir, QStringLiteral("tesmi.db"))))
        return fail(QStringLiteral("%1 holds no tesmi.db").arg(fromDir));
    const auto from = OpenStore(fromDir, QString());
    const auto to = OpenStore(QString(), toAddress);
    for (const QString &table : MigrateStore(from->database(), to->database()))
        print(table);
    print(QStringLiteral("copied; every row compared equal"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("The top, chat and mail service of TesmiTrainer."));
    options.addHelpOption();
    options.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("none to serve; mail, inbox LOGIN, chat say TEXT, chat ban|unban LOGIN,"
                       " migrate"));
    options.addOptions({
        {"data", "The folder of the server's settings, userbars and (without --database) database.", "dir"},
        {"database", "Keep the data in this PostgreSQL database (postgresql://…) instead.", "url"},
        {"host", "The address to listen on (127.0.0.1 unless given; 0.0.0.0 for every network).", "address",
         "127.0.0.1"},
        {"port", "The port to listen on (0 picks a free one).", "port", "8080"},
        {"access-log", "Append a line for every request to this file.", "file"},
        {"from", "mail: the sender; migrate: the data folder to copy.", "login|dir"},
        {"to", "mail: the recipient; migrate: the PostgreSQL database to copy into.", "login|url"},
        {"subject", "mail: the subject.", "text"},
        {"text", "mail: the text.", "text"},
        {"as", "chat say: the author (SYSTEM unless given).", "login"},
    });
    options.process(app);
    const QStringList arguments = options.positionalArguments();
    const QString command = arguments.value(0);
    try {
        if (command == QStringLiteral("migrate") && arguments.size() == 1)
            return migrate(options.value("from"), options.value("to"));
        const QString dataDir = options.value("data");
        if (dataDir.isEmpty() || !QDir().mkpath(dataDir))
            return fail(QStringLiteral("--data names the server's folder"));
        const auto store = OpenStore(dataDir, options.value("database"));
        if (command.isEmpty())
            return serve(*store, dataDir, options.value("host"), options.value("port").toInt(),
                         options.value("access-log"));
        if (command == QStringLiteral("mail"))
            return sendMail(*store, options, dataDir);
        if (command == QStringLiteral("inbox") && arguments.size() == 2)
            return listInbox(*store, arguments.at(1));
        if (command == QStringLiteral("chat"))
            return chat(*store, options, dataDir, arguments);
    } catch (const StoreError &error) {
        return fail(QString::fromUtf8(error.what()));
    }
    options.showHelp(2);
}
