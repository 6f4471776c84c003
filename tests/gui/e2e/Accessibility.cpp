/*
 * Reads what a running program publishes over the desktop accessibility protocol, AT-SPI. The
 * constructor starts a private D-Bus session daemon, asks its accessibility service for the
 * accessibility bus address and connects to that bus. Queries start at the registry's root and
 * walk each application's tree with recursive GetChildren calls. nodes() flattens the tree into
 * names, roles, a showing flag and text, and extentsOf finds the first object with a given name
 * and returns its screen box, which clickOn clicks through XSession. A program under test must be
 * started with the environment from addTo to publish its windows on this bus, and the bus lasts as
 * long as this object.
 */
#include "Accessibility.h"

#include "XSession.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QRegularExpression>

#include <optional>
#include <stdexcept>

namespace {

// An AT-SPI object reference: the bus name that owns the object and its object path. It travels
// over D-Bus as a structure, which the two operators below write and read.
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};

} // namespace

Q_DECLARE_METATYPE(ObjectReference)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const ObjectReference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ObjectReference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

QDBusMessage call(const QDBusConnection &bus, const ObjectReference &object, const QString &interface,
                  const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path.path(), interface, method);
    message.setArguments(arguments);
    // Each call blocks for at most 5000 ms. A timeout or error comes back as an error message,
    // which firstResult turns into an invalid QVariant.
    return bus.call(message, QDBus::Block, 5000);
}

QVariant firstResult(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() ? reply.arguments().first()
                                                                                      : QVariant();
}

QList<ObjectReference> children(const QDBusConnection &bus, const ObjectReference &object)
{
    QList<ObjectReference> found;
    const QVariant result = firstResult(call(bus, object, kAccessible, QStringLiteral("GetChildren")));
    // When the reply cannot be decoded the list stays empty, which also ends the recursion of
    // findNamed and collect at that object.
    if (result.canConvert<QDBusArgument>())
        result.value<QDBusArgument>() >> found;
    return found;
}

QString nameOf(const QDBusConnection &bus, const ObjectReference &object)
{
    const QVariant name = firstResult(call(bus, object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")}));
    // Properties.Get wraps the name in a D-Bus variant, which is unwrapped here; a failed call
    // yields an empty string.
    return name.value<QDBusVariant>().variant().toString();
}

// The search is depth-first and checks the object before its children, so the first match in that
// order wins.
std::optional<ObjectReference> findNamed(const QDBusConnection &bus, const ObjectReference &object, const QString &name)
{
    if (nameOf(bus, object) == name)
        return object;
    for (const ObjectReference &child : children(bus, object)) {
        if (auto found = findNamed(bus, child, name))
            return found;
    }
    return std::nullopt;
}

void collect(const QDBusConnection &bus, const ObjectReference &object, QList<tesmi::e2e::AccessibleNode> &nodes)
{
    tesmi::e2e::AccessibleNode node;
    node.name = nameOf(bus, object);
    node.role = firstResult(call(bus, object, kAccessible, QStringLiteral("GetRole"))).toUInt();
    // The state set's first 32 flags; flag 25 is "showing".
    QList<uint> states;
    const QVariant state = firstResult(call(bus, object, kAccessible, QStringLiteral("GetState")));
    if (state.canConvert<QDBusArgument>())
        state.value<QDBusArgument>() >> states;
    node.showing = !states.isEmpty() && (states.front() & (1u << 25)) != 0;
    if (node.role == tesmi::e2e::kRoleText)
        node.text =
            firstResult(call(bus, object, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1}))
                .toString();
    nodes << node;
    for (const ObjectReference &child : children(bus, object))
        collect(bus, child, nodes);
}

// The stopwatch's reading, "mm:ss" (in a marathon "mm:ss / mm:00"); empty when
// no control shows one.
QString stopwatchReading(const QList<tesmi::e2e::AccessibleNode> &nodes)
{
    static const QRegularExpression reading(QStringLiteral("^\\d\\d:\\d\\d( / \\d\\d:00)?$"));
    for (const tesmi::e2e::AccessibleNode &node : nodes) {
        if (reading.match(node.name).hasMatch())
            return node.name;
    }
    return {};
}

QString readLine(QProcess &process)
{
    QByteArray line;
    // Output is gathered until it holds a newline or 10 seconds pass with nothing new; on silence
    // the result may be empty.
    while (!line.contains('\n') && process.waitForReadyRead(10000))
        line += process.readAllStandardOutput();
    return QString::fromUtf8(line).trimmed();
}

} // namespace

namespace tesmi::e2e {

AccessibilityBus::AccessibilityBus()
{
    qDBusRegisterMetaType<ObjectReference>();
    // Both the single reference and lists of references are registered, so that GetChildren
    // replies can be decoded into a list.
    qDBusRegisterMetaType<QList<ObjectReference>>();

    // The bus activates the desktop's accessibility service itself, in the
    // bus's own environment, the first time anyone asks for it: that service
    // runs the bus programs and screen readers meet on. Its socket goes into
    // XDG_RUNTIME_DIR, or into one folder shared by every test when that is
    // not set, where a test's bus would take another's socket.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), XSession::instance().display());
    // A folder of this object's own becomes the service's runtime directory, for the reason given
    // above.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    sessionBus_.setProcessEnvironment(env);
    sessionBus_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // --print-address=1 makes the daemon write its address to standard output, and the first line
    // read is that address.
    sessionAddress_ = readLine(sessionBus_);
    if (sessionAddress_.isEmpty())
        throw std::runtime_error("no session bus");

    const QDBusConnection session = QDBusConnection::connectToBus(sessionAddress_, QStringLiteral("session"));
    QString address;
    // waitUntil repeats the request until the activated accessibility service answers with an
    // address, each try waiting at most 2000 ms.
    waitUntil([&] {
        const QDBusMessage reply =
            session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                         QDBus::Block, 2000);
        address = firstResult(reply).toString();
        return !address.isEmpty();
    });
    if (address.isEmpty())
        throw std::runtime_error("no accessibility bus");
    a11y_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("a11y")));
}

AccessibilityBus::~AccessibilityBus()
{
    // The connection object is dropped before its named connection is closed, then the session
    // connection is closed, and only then is the daemon stopped.
    a11y_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
    QDBusConnection::disconnectFromBus(QStringLiteral("session"));
    sessionBus_.terminate();
    sessionBus_.waitForFinished(5000);
}

void AccessibilityBus::addTo(QProcessEnvironment &env) const
{
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress_);
    // Publish the windows although no screen reader announced itself.
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
}

QList<AccessibleNode> AccessibilityBus::nodes() const
{
    QList<AccessibleNode> found;
    // Every application registered on the accessibility bus is a child of the registry's root
    // object.
    for (const ObjectReference &application : children(*a11y_, {kRegistry, QDBusObjectPath(kRootPath)}))
        collect(*a11y_, application, found);
    return found;
}

QRect AccessibilityBus::extentsOf(const QString &name) const
{
    for (const ObjectReference &application : children(*a11y_, {kRegistry, QDBusObjectPath(kRootPath)})) {
        const auto found = findNamed(*a11y_, application, name);
        if (!found)
            continue;
        // Coordinate type 0 asks AT-SPI for screen coordinates, which are what XSession clicks at.
        constexpr uint screenCoordinates = 0;
        const QVariant box = firstResult(call(*a11y_, *found, QStringLiteral("org.a11y.atspi.Component"),
                                              QStringLiteral("GetExtents"), {screenCoordinates}));
        // Only the first application that holds a match is asked; if its reply cannot be read, an
        // empty rectangle is returned without trying the other applications.
        if (!box.canConvert<QDBusArgument>())
            return {};
        int x = 0, y = 0, width = 0, height = 0;
        const QDBusArgument argument = box.value<QDBusArgument>();
        argument.beginStructure();
        argument >> x >> y >> width >> height;
        argument.endStructure();
        return QRect(x, y, width, height);
    }
    return {};
}

bool clickOn(const AccessibilityBus &bus, const QString &name)
{
    QRect where;
    if (!waitUntil([&] {
            where = bus.extentsOf(name);
            // An empty rectangle, returned while no object has the name yet, is not valid, so the
            // search repeats until the control appears or waitUntil gives up.
            return where.isValid();
        }))
        return false;
    XSession::instance().click(where.center());
    return true;
}

bool startRace(const AccessibilityBus &bus, unsigned long mainWindow)
{
    // The countdown's figures and the stopwatch's first "00:00" last a second
    // each, and on a busy machine one look through the windows takes longer:
    // waiting for them misses them. Any reading but the one a finished race left
    // behind lasts, and tells that this race runs.
    const QString before = stopwatchReading(bus.nodes());
    XSession::instance().pressKey(mainWindow, QStringLiteral("ctrl+Right"));
    return waitUntil([&] {
        const QString now = stopwatchReading(bus.nodes());
        return !now.isEmpty() && now != before;
    });
}

} // namespace tesmi::e2e
