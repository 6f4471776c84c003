/*
 * Runs one Xvfb server for the whole test program and drives it as a user would. Windows are found
 * through a direct Xlib connection, while keys, text and clicks go through xdotool, which runTool
 * starts on the session's display and which throws on a nonzero exit or a 30 s timeout. ProgramRun
 * copies the program, its car pack and dictionaries into a fresh temporary folder and starts it on
 * this display. RunningProgram's waits poll windowsTitled through waitUntil until a window of the
 * right size appears. SmallDisk mounts a tmpfs of a fixed size, which fill takes up and free gives
 * back.
 */
#include "XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace tesmi::e2e {

namespace {

// Reads _NET_WM_NAME as UTF-8, at most 1024 32-bit units (4 KiB); a window without the property
// gives an empty caption.
QString caption(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char *data = nullptr;
    QString text;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &rest, &data)
            == Success
        && data) {
        // count is the number of items, and UTF8_STRING has format 8, so it is the byte length.
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    return text;
}

// Runs a helper on the test display and waits up to 30 s. A timeout or a nonzero exit throws with
// the command line and its standard error, which ends the test at that step.
void runTool(const QString &program, const QStringList &arguments, const QString &display)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // Text arguments are UTF-8; the Russian locale may not be installed.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        throw std::runtime_error(("failed: " + program + ' ' + arguments.join(' ') + ": "
                                  + QString::fromLocal8Bit(tool.readAllStandardError()))
                                     .toStdString());
}

// Windows come and go under the test's feet; a request about a window that has
// just gone must not end the test program (Xlib's default handler exits).
int ignoreXError(Display *, XErrorEvent *)
{
    // Returning 0 lets the failed request just report failure to its caller, as
    // XGetWindowAttributes does in windowsTitled.
    return 0;
}

} // namespace

XSession &XSession::instance()
{
    // A function-local static: the server starts on first use and is stopped at program exit.
    static XSession session;
    return session;
}

XSession::XSession()
{
    // -displayfd 1 makes Xvfb choose a free display number and write it to its standard output, so
    // parallel test programs need no fixed number; -nolisten tcp keeps it to local connections.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(10000))
        throw std::runtime_error("Xvfb did not start");
    QByteArray number;
    // The number ends with a newline; reading goes on until it has come, in case it arrives in
    // pieces.
    while (!number.contains('\n') && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput();
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // The handler is process-wide and set before the connection opens, so every request on it uses
    // it.
    XSetErrorHandler(ignoreXError);
    connection_ = XOpenDisplay(display_.toLatin1().constData());
    if (!connection_)
        throw std::runtime_error("cannot connect to Xvfb");
    // Cyrillic keys live in the keyboard's second group: xdotool types them by
    // switching groups instead of remapping a spare key for each character, which
    // loses characters on a busy machine.
    runTool(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us,ru")}, display_);
}

XSession::~XSession()
{
    // The Xlib connection closes before the server is stopped; Xvfb then gets up to 5 s to exit.
    if (connection_)
        XCloseDisplay(connection_);
    server_.terminate();
    server_.waitForFinished(5000);
}

QList<unsigned long> XSession::windowsTitled(const QString &text) const
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    QList<unsigned long> found;
    // XSync first, so that windows this connection has just created, mapped or destroyed are
    // already seen by the query.
    XSync(connection_, False);
    // Only direct children of the root are checked; nested windows are not searched.
    if (!XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window that vanished after the query fails XGetWindowAttributes and is skipped, its
        // error going to the quiet handler.
        if (XGetWindowAttributes(connection_, children[i], &attributes) && attributes.map_state == IsViewable
            && caption(connection_, children[i]) == text)
            found << children[i];
    }
    if (children)
        XFree(children);
    // Widest first, so callers that take the front get a main window over a narrower window with
    // the same caption. geometry asks the server again for each comparison.
    std::sort(found.begin(), found.end(),
              [this](unsigned long a, unsigned long b) { return geometry(a).width() > geometry(b).width(); });
    return found;
}

QRect XSession::geometry(unsigned long window) const
{
    XWindowAttributes attributes;
    // An empty QRect for a window that is gone. x and y are relative to the parent, which for the
    // root's children means the screen.
    if (!XGetWindowAttributes(connection_, window, &attributes))
        return {};
    return QRect(attributes.x, attributes.y, attributes.width, attributes.height);
}

QString XSession::windowClass(unsigned long window) const
{
    // Zero-initialized so both strings are null if the call fails; on success Xlib allocates both,
    // and both are freed once the class is copied.
    XClassHint hint{};
    if (!XGetClassHint(connection_, window, &hint))
        return {};
    const QString name = QString::fromLocal8Bit(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

void XSession::pressKey(unsigned long window, const QString &key) const
{
    // windowfocus --sync waits until the window has the focus before the key, and --clearmodifiers
    // releases any held modifiers for the keystroke.
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window), QStringLiteral("key"),
             QStringLiteral("--clearmodifiers"), key},
            display_);
}

void XSession::pressKey(const QString &key) const
{
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key}, display_);
}

void XSession::typeText(unsigned long window, const QString &text, int delayMs) const
{
    // Types the text with delayMs between keys, after the same focus wait as pressKey.
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window), QStringLiteral("type"),
             QStringLiteral("--delay"), QString::number(delayMs), text},
            display_);
}

void XSession::click(QPoint point) const
{
    // Moves the pointer, waits until it has arrived, then clicks button 1, the left button.
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
             QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")},
            display_);
}

void XSession::closeLikeUser(unsigned long window) const
{
    // With no event mask, XSendEvent delivers to the client that created the window, which decides
    // itself whether to close. XFlush sends the event now without waiting for a reply.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(connection_, window, False, NoEventMask, &event);
    XFlush(connection_);
}

unsigned long XSession::createWindow(const QString &text)
{
    // A 200x100 window at the origin: too small for waitForMainWindow's size test.
    const Window window = XCreateSimpleWindow(connection_, DefaultRootWindow(connection_), 0, 0, 200, 100, 0, 0, 0);
    const QByteArray utf8 = text.toUtf8();
    // _NET_WM_NAME is the caption windowsTitled reads. XStoreName also sets WM_NAME, and XSync
    // makes the mapping reach the server before a following windowsTitled.
    XChangeProperty(connection_, window, XInternAtom(connection_, "_NET_WM_NAME", False),
                    XInternAtom(connection_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
    XStoreName(connection_, window, utf8.constData());
    XMapWindow(connection_, window);
    XSync(connection_, False);
    return window;
}

void XSession::destroyWindow(unsigned long window)
{
    XDestroyWindow(connection_, window);
    XSync(connection_, False);
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // The condition is checked first, so one that already holds returns at once. After each failed
    // check the deadline is tested, then 20 ms pass. With the default 15000, false comes at the
    // first failed check made after 15 s. The calling thread blocks meanwhile.
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// QTemporaryDir replaces XXXXXX to make the folder unique and removes it with the object.
ProgramRun::ProgramRun(const QString &parent) : dir_(QDir(parent).filePath(QStringLiteral("run-XXXXXX")))
{
    // Each run gets its own copy, so its files, such as data.db, land in this folder.
    QFile::copy(QStringLiteral(TESMI_PROGRAM), dir_.filePath(QStringLiteral("tesmitrainer")));
    QFile::copy(QStringLiteral(TESMI_CARS_PACK), dir_.filePath(QStringLiteral("cars.dll")));
    const QDir dictionaries(QStringLiteral(TESMI_DICTIONARIES));
    QDir(dir_.path()).mkdir(QStringLiteral("dictionaries"));
    for (const QString &name : dictionaries.entryList(QDir::Files))
        QFile::copy(dictionaries.filePath(name), dir_.filePath(QStringLiteral("dictionaries/") + name));
    // runtime gets owner-only permissions (0700), as XDG_RUNTIME_DIR needs; start passes it to the
    // program.
    QDir(dir_.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ProgramRun::start(const QString &locale, const QProcessEnvironment &extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forces the X11 platform plugin and sets both LANG and LC_ALL. extra is inserted last, so its
    // entries override any of these.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    env.insert(extra);
    startCommand(file(QStringLiteral("tesmitrainer")), {}, env);
}

void RunningProgram::startCommand(const QString &program, const QStringList &arguments, QProcessEnvironment env)
{
    // DISPLAY is set after everything else, so the test server wins over any DISPLAY in the given
    // environment.
    env.insert(QStringLiteral("DISPLAY"), XSession::instance().display());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
    process_.waitForStarted(10000);
}

void RunningProgram::kill()
{
    process_.kill();
    process_.waitForFinished(5000);
}

bool RunningProgram::finished(int timeoutMs)
{
    // True only for a normal exit within the time; a crash or a timeout gives false.
    return process_.waitForFinished(timeoutMs) && process_.exitStatus() == QProcess::NormalExit;
}

unsigned long RunningProgram::waitForWindow(const std::function<bool(QRect)> &sizeTest)
{
    unsigned long window = 0;
    // Each poll lists the windows titled TesmiTrainer, widest first, and takes the first that
    // passes the size test; 0 when none passed in time.
    waitUntil([&] {
        for (unsigned long candidate : XSession::instance().windowsTitled(QStringLiteral("TesmiTrainer"))) {
            if (sizeTest(XSession::instance().geometry(candidate))) {
                window = candidate;
                return true;
            }
        }
        return false;
    });
    return window;
}

unsigned long RunningProgram::waitForMainWindow()
{
    // 824x650 separates the two kinds. A window at least that wide and tall is the main one, and
    // one smaller in both is the message box. A window that is wide but short matches neither.
    return waitForWindow([](QRect r) { return r.width() >= 824 && r.height() >= 650; });
}

unsigned long RunningProgram::waitForMessageBox()
{
    return waitForWindow([](QRect r) { return r.width() < 824 && r.height() < 650; });
}

unsigned long RunningProgram::waitForRepository()
{
    unsigned long found = 0;
    waitUntil([&] {
        // The front is the widest window with this caption; no size test applies.
        const auto windows = XSession::instance().windowsTitled(QStringLiteral("Репозиторий словарей"));
        found = windows.isEmpty() ? 0 : windows.front();
        return found != 0;
    });
    return found;
}

SmallDisk::SmallDisk(int megabytes)
{
    // Without root the disk stays a plain temporary folder. whyNot_ says why, which makes
    // mounted() false.
    if (::geteuid() != 0) {
        whyNot_ = QStringLiteral("mounting a small tmpfs needs root");
        return;
    }
    // The size in MiB as the tmpfs option: 16 gives "size=16m". The tmpfs is mounted over the
    // temporary folder itself, so path() stays the same.
    const QByteArray options = "size=" + QByteArray::number(megabytes) + "m";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) != 0)
        whyNot_ = QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while files are still open. QTemporaryDir then removes the folder
    // that was under it.
    if (mounted())
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

namespace {

QString fillerPath(const QString &disk)
{
    return QDir(disk).filePath(QStringLiteral("filler"));
}

} // namespace

void SmallDisk::fill() const
{
    // Appends in halving chunks from 1 MiB down to 1 byte, each size until a write falls short, so
    // the last bytes that fit are taken too. Example: with 2.5 MiB free, two 1 MiB writes succeed,
    // then 512 KiB fills the rest. Unbuffered, so a short write shows at once.
    QFile filler(fillerPath(path()));
    filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    for (qint64 chunk = 1 << 20; chunk > 0; chunk /= 2) {
        const QByteArray bytes(chunk, 'x');
        while (filler.write(bytes) == chunk) {
        }
    }
}

void SmallDisk::free() const
{
    // Removing the filler file gives its space back to the tmpfs.
    QFile::remove(fillerPath(path()));
}

} // namespace tesmi::e2e
