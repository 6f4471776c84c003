// tesmi-server: the top, chat and mail service for a group of typists.
//
//   tesmi-server --data DIR [--database URL] [--host ADDRESS] [--port N] [--access-log FILE] [limits]
//                [--tls-cert FILE --tls-key FILE]
//       serve until stopped, over HTTPS when given a certificate and its key
//   tesmi-server mail --data DIR [--database URL] --from LOGIN --to LOGIN --subject TEXT --text TEXT
//   tesmi-server inbox --data DIR [--database URL] LOGIN
//   tesmi-server chat say --data DIR [--database URL] [--as LOGIN] TEXT
//   tesmi-server chat ban|unban --data DIR [--database URL] LOGIN
//   tesmi-server login reset --data DIR [--database URL] LOGIN
//   tesmi-server migrate --from DIR --to URL
//
// The data folder holds server.ini and the userbars, and the database
// (tesmi.db) unless --database names a PostgreSQL one (postgresql://…).
// --config FILE reads the settings from FILE instead of DIR/server.ini; the
// [server] section of the settings may give any of the options.

#include "HttpServer.h"
#include "ServerConfig.h"
#include "ServerStore.h"
#include "Service.h"
#include "StoreMigration.h"
#include "Userbars.h"

#include "online/ServiceConventions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <mutex>

using namespace tesmi::server;

namespace {

// Where the server keeps its data and reads its settings.
struct Places {
    // The folder whose userbars subfolder the server serves and fills, and which holds the SQLite
    // database when no other is named.
    QString data;
    QString config; // server.ini in the data folder unless --config names another file
};

// For example, dataFile("/srv/t", "tesmi.db") gives "/srv/t/tesmi.db".
QString dataFile(const QString &dataDir, const QString &name)
{
    return QDir(dataDir).filePath(name);
}

void print(const QString &text)
{
    // Flushed at once, so the listening line and command results show up even when stdout is a
    // pipe or a file.
    std::fputs(qPrintable(text + u'\n'), stdout);
    std::fflush(stdout);
}

// Returns 1 so callers can hand its result straight back as the exit status.
int fail(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("tesmi-server: ") + text + u'\n'), stderr);
    return 1;
}

// One line per answered request, "2024-05-01T12:00:00 GET /TT/… 200", appended
// to a file; the server's threads take turns.
class AccessLog {
public:
    // No path means no file and no log, which write() then skips; the file is opened for
    // appending, so earlier lines are kept.
    explicit AccessLog(const QString &path) : file_(path.isEmpty() ? nullptr : std::fopen(qPrintable(path), "a")) {}
    ~AccessLog()
    {
        if (file_)
            std::fclose(file_);
    }
    // Tells an unopenable log apart from no log being asked for.
    bool failed(const QString &path) const { return !path.isEmpty() && !file_; }

    void write(const std::string &method, const std::string &target, int status)
    {
        if (!file_)
            return;
        // The line is built before the lock is taken; only writing and flushing are serialised, so
        // whole lines never interleave.
        const std::string line = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + ' ' + method + ' '
                                 + target + ' ' + std::to_string(status) + '\n';
        const std::lock_guard<std::mutex> lock(mutex_);
        std::fputs(line.c_str(), file_);
        // Flushed at every line, so it is on the file before the reply leaves, as serve's log
        // callback needs.
        std::fflush(file_);
    }

private:
    std::FILE *file_;
    std::mutex mutex_;
};

// Where the server listens and how.
struct Listening {
    QString host;
    // 0 asks for any free port; serve prints the one actually bound.
    int port = 0;
    QString tlsCertificate; // both empty: plain HTTP
    QString tlsKey;
};

Listening listening(const QCommandLineParser &options)
{
    // --host and --port always have values, from their defaults when not given; a port that is not
    // a number becomes 0.
    return {options.value("host"), options.value("port").toInt(), options.value("tls-cert"), options.value("tls-key")};
}

int serve(ServerStore &store, const Places &places, const Listening &on, const QString &accessLogPath,
          const ConnectionLimits &limits)
{
    // Either TLS option asks for HTTPS, and the next check demands the other one too, so one
    // without the other stops the server instead of falling back to plain HTTP.
    const bool tls = !on.tlsCertificate.isEmpty() || !on.tlsKey.isEmpty();
    if (tls && (on.tlsCertificate.isEmpty() || on.tlsKey.isEmpty()))
        return fail(QStringLiteral("--tls-cert and --tls-key go together"));
    AccessLog accessLog(accessLogPath);
    if (accessLog.failed(accessLogPath))
        return fail(QStringLiteral("cannot write the access log %1").arg(accessLogPath));
    // The folder is created before serving, so uploads have somewhere to go and reads find an
    // empty folder rather than none.
    const QString userbars = dataFile(places.data, QStringLiteral("userbars"));
    QDir().mkpath(userbars);
    Service service(LoadConfig(places.config), store, userbars);

    // Every method but PUT on a userbar target reads the file, and ServeUserbar refuses anything
    // but GET. A PUT goes to the service with every other request, where uploads are handled. For
    // example, GET /TT/userbars/a.png is read from the folder.
    const auto answer = [&](const HttpRequest &request) {
        return request.method != "PUT" && IsUserbarTarget(request.target)
                   ? ServeUserbar(userbars, request.method, request.target)
                   : service.handle(request);
    };
    // Logged before the reply goes out, so the line is there once a client has its answer.
    const auto log = [&accessLog](const std::string &method, const std::string &target, int status) {
        accessLog.write(method, target, status);
    };
    HttpServer http(limits, answer, log);
    if (tls) {
        // An empty string means the certificate and key were taken; otherwise it holds the reason,
        // and the server stops before listening.
        const std::string trouble = http.serveTls(on.tlsCertificate.toStdString(), on.tlsKey.toStdString());
        if (!trouble.empty())
            return fail(QString::fromStdString(trouble));
    }
    // The port actually bound, or zero or less on failure; with --port 0 this is the free port
    // chosen.
    const int bound = http.listen(on.host.toStdString(), on.port);
    if (bound <= 0)
        return fail(QStringLiteral("cannot listen on %1:%2").arg(on.host).arg(on.port));
    print(QStringLiteral("tesmi-server listening on %1:%2, data in %3").arg(on.host).arg(bound).arg(places.data)
          + (tls ? QStringLiteral(", HTTPS") : QString()));
    // Blocks while the server runs; only after it returns does serve exit with 0.
    http.run();
    return 0;
}

// The limits on connections, from the command line where given.
ConnectionLimits connectionLimits(const QCommandLineParser &options)
{
    // Starts from ConnectionLimits' own values, which remain wherever an option is missing or
    // unusable.
    ConnectionLimits limits;
    const auto number = [&options](const char *name, auto fallback) {
        bool ok = false;
        const qlonglong value = options.value(name).toLongLong(&ok);
        // A value that is missing, not a number, zero or negative keeps the fallback; the result
        // is cast to the fallback's type. For example, --max-connections 0 keeps the default,
        // --head-timeout 30 gives 30 seconds.
        return ok && value > 0 ? decltype(fallback)(value) : fallback;
    };
    limits.headTimeout = std::chrono::seconds(number("head-timeout", limits.headTimeout.count()));
    limits.bodyTimeout = std::chrono::seconds(number("body-timeout", limits.bodyTimeout.count()));
    limits.maxConnections = number("max-connections", limits.maxConnections);
    limits.maxConnectionsPerAddress = number("max-connections-per-address", limits.maxConnectionsPerAddress);
    // Not an option: the upload limit is always the largest userbar, so no body larger than a
    // picture is taken.
    limits.maxUploadBytes = kMaxUserbarBytes;
    return limits;
}

int sendMail(ServerStore &store, const QCommandLineParser &options, const Places &places)
{
    // Built without a userbar folder: the mail command never receives uploads.
    Service service(LoadConfig(places.config), store);
    const CommandOutcome outcome =
        service.sendLetter(options.value("from"), options.value("to"), options.value("subject"), options.value("text"));
    if (!outcome.isEmpty())
        return fail(outcome);
    print(QStringLiteral("sent"));
    return 0;
}

int listInbox(ServerStore &store, const QString &login)
{
    // At most 1000 letters, one tab-separated line each: id, time, sender, new or read, subject
    // and text. simplified() folds the text's line breaks and runs of spaces, so a letter never
    // spans lines.
    for (const Letter &letter : store.letters(login, Folder::Inbox, 1000))
        print(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                  .arg(letter.id)
                  .arg(QDateTime::fromSecsSinceEpoch(letter.time).toString(Qt::ISODate), letter.peer,
                       letter.unread ? QStringLiteral("new") : QStringLiteral("read"), letter.subject,
                       letter.text.simplified()));
    return 0;
}

int chat(ServerStore &store, const QCommandLineParser &options, const Places &places, const QStringList &arguments)
{
    const QString command = arguments.value(1);
    // Everything after the subcommand, joined by single spaces. For example, "chat say hello
    // world" gives "hello world", and "chat ban X" gives "X".
    const QString argument = arguments.mid(2).join(u' ');
    if (command == QStringLiteral("say")) {
        Service service(LoadConfig(places.config), store);
        // Without --as the line is said as SYSTEM.
        const QString login = options.isSet("as") ? options.value("as") : QStringLiteral("SYSTEM");
        const CommandOutcome outcome = service.say(login, argument);
        return outcome.isEmpty() ? 0 : fail(outcome);
    }
    // ban and unban take exactly one word after them, and it must be a valid login.
    if (arguments.size() != 3 || !tesmi::IsValidLogin(argument))
        return fail(QStringLiteral("chat ban and chat unban take one login"));
    if (command == QStringLiteral("ban")) {
        store.ban(argument);
        return 0;
    }
    if (command == QStringLiteral("unban")) {
        // False when the store holds no ban for the login; the settings' own banned list is then
        // checked case-insensitively. A ban found there is explained, since the store cannot lift
        // it.
        if (store.unban(argument))
            return 0;
        if (LoadConfig(places.config).banned.contains(argument, Qt::CaseInsensitive))
            return fail(argument + QStringLiteral(" is banned in ") + places.config
                        + QStringLiteral("; remove it there"));
        return fail(argument + QStringLiteral(" is not banned"));
    }
    return fail(QStringLiteral("chat takes say, ban or unban"));
}

int login(ServerStore &store, const QStringList &arguments)
{
    // Accepts only "login reset LOGIN" with a valid login.
    if (arguments.size() != 3 || arguments.at(1) != QStringLiteral("reset") || !tesmi::IsValidLogin(arguments.at(2)))
        return fail(QStringLiteral("login reset takes one login"));
    const QString &released = arguments.at(2);
    // False when the login had no key stored, which is reported rather than treated as done.
    if (!store.releaseLogin(released))
        return fail(released + QStringLiteral(" holds no key"));
    print(released + QStringLiteral(" is free: the next key it arrives with takes it"));
    return 0;
}

int migrate(const QString &fromDir, const QString &toAddress)
{
    if (fromDir.isEmpty() || toAddress.isEmpty())
        return fail(QStringLiteral("migrate takes --from DIR --to postgresql://…"));
    // The source is always the SQLite file of a data folder. Its presence is checked before
    // opening, so a wrong folder is reported by name.
    if (!QFileInfo::exists(dataFile(fromDir, QStringLiteral("tesmi.db"))))
        return fail(QStringLiteral("%1 holds no tesmi.db").arg(fromDir));
    const auto from = OpenStore(fromDir, QString());
    // An empty folder and a URL: the target is the database the URL names.
    const auto to = OpenStore(QString(), toAddress);
    for (const QString &table : MigrateStore(from->database(), to->database()))
        print(table);
    // Reached only when MigrateStore returned; any failure throws and main reports it.
    print(QStringLiteral("copied; every row compared equal"));
    return 0;
}

// The options of the settings' [server] section, placed before those of the
// command line, so that the command line has the last word.
QStringList withConfiguredOptions(const QStringList &arguments, const QString &configPath)
{
    // Each key of [server] becomes "--key value". QSettings reads a comma-separated value as a
    // list, so it is joined back with commas. For example, "port=9000" gives "--port 9000".
    QSettings settings(configPath, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("server"));
    QStringList configured{arguments.first()};
    for (const QString &key : settings.childKeys())
        configured << QStringLiteral("--") + key << settings.value(key).toStringList().join(u',');
    // The settings' options come right after the program name and before the user's arguments.
    // QCommandLineParser::value gives an option's last occurrence, so the command line wins. A key
    // that names no option makes process() stop with an unknown-option error.
    return configured + arguments.mid(1);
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
                       " login reset LOGIN, migrate"));
    options.addOptions({
        {"data", "The folder of the server's settings, userbars and (without --database) database.", "dir"},
        {"database", "Keep the data in this PostgreSQL database (postgresql://…) instead.", "url"},
        {"config", "Read the settings from this file rather than server.ini in the data folder.", "file"},
        {"host", "The address to listen on (127.0.0.1 unless given; 0.0.0.0 for every network).", "address",
         "127.0.0.1"},
        {"port", "The port to listen on (0 picks a free one).", "port", "8080"},
        {"access-log", "Append a line for every request to this file.", "file"},
        {"tls-cert", "Serve HTTPS with this certificate (PEM, intermediate certificates after the server's).", "file"},
        {"tls-key", "The certificate's private key (PEM).", "file"},
        {"head-timeout",
         "Close a connection whose request head (with the TLS handshake, over HTTPS) has not arrived within this"
         " time (10 s).",
         "seconds"},
        {"body-timeout", "The same for a request's body, and for the reply to leave (10 s).", "seconds"},
        {"max-connections", "Refuse new connections past this many open ones (16384).", "count"},
        {"max-connections-per-address", "Refuse new connections from an address that holds this many (256).", "count"},
        {"from", "mail: the sender; migrate: the data folder to copy.", "login|dir"},
        {"to", "mail: the recipient; migrate: the PostgreSQL database to copy into.", "login|url"},
        {"subject", "mail: the subject.", "text"},
        {"text", "mail: the text.", "text"},
        {"as", "chat say: the author (SYSTEM unless given).", "login"},
    });
    // A first pass, only to learn --config and --data, which decide where the settings are.
    options.process(app);
    // With neither option there is no settings file, and the command line alone is used.
    const QString configPath = options.isSet("config") ? options.value("config")
                               : options.isSet("data") ? ConfigPath(options.value("data"))
                                                       : QString();
    // A settings file named outright must exist; the default one in the data folder may be
    // missing.
    if (options.isSet("config") && !QFile::exists(configPath))
        return fail(QStringLiteral("no settings file %1").arg(configPath));
    if (QFile::exists(configPath))
        options.process(withConfiguredOptions(app.arguments(), configPath));
    const QStringList arguments = options.positionalArguments();
    const QString command = arguments.value(0);
    try {
        // migrate takes no --data and opens its own stores, so it is handled before the data
        // folder is demanded.
        if (command == QStringLiteral("migrate") && arguments.size() == 1)
            return migrate(options.value("from"), options.value("to"));
        const QString dataDir = options.value("data");
        // The data folder is created when missing; an empty name or a folder that cannot be made
        // stops the program.
        if (dataDir.isEmpty() || !QDir().mkpath(dataDir))
            return fail(QStringLiteral("--data names the server's folder"));
        const Places places{dataDir, options.isSet("config") ? configPath : ConfigPath(dataDir)};
        // An empty --database keeps the data in tesmi.db in the data folder.
        const auto store = OpenStore(dataDir, options.value("database"));
        if (command.isEmpty())
            return serve(*store, places, listening(options), options.value("access-log"), connectionLimits(options));
        if (command == QStringLiteral("mail"))
            return sendMail(*store, options, places);
        // inbox needs exactly one login after it; any other count falls through to the help text.
        if (command == QStringLiteral("inbox") && arguments.size() == 2)
            return listInbox(*store, arguments.at(1));
        if (command == QStringLiteral("chat"))
            return chat(*store, options, places, arguments);
        if (command == QStringLiteral("login"))
            return login(*store, arguments);
    } catch (const StoreError &error) {
        // Storage failures from any command end here with exit status 1 and the database's
        // message.
        return fail(QString::fromUtf8(error.what()));
    }
    // An unknown command or a wrong number of arguments shows the help, and showHelp ends the
    // process with status 2.
    options.showHelp(2);
}
