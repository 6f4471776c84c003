/*
 * Answers desktop questions by querying the X server through Qt's X11 native interface, and the
 * network through the system's list of interfaces. Each X query first fetches the display. Without
 * one (no GUI application yet, or a platform other than X11) the answer is false. The window
 * search reads the titles of the root's children and grandchildren.
 */
#include "platform/X11Desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace tesmi {

namespace {

Display *x11Display()
{
    // qGuiApp is null before the QGuiApplication exists, and nativeInterface gives nullptr when Qt
    // is not running on X11; either way the callers get no display.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

QString windowCaption(Display *display, Window window)
{
    // The two atoms are interned on the first call and reused after that. The title is asked for
    // as UTF8_STRING, up to 1024 32-bit units, which is 4096 bytes.
    static const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char *data = nullptr;
    QString caption;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &rest, &data)
            == Success
        && data) {
        // With 8-bit data, count is the number of bytes, so it is the length of the UTF-8 text.
        caption = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    // Windows that set no _NET_WM_NAME, or set it empty, fall back to the older WM_NAME, read in
    // the local 8-bit encoding.
    if (caption.isEmpty()) {
        char *name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            caption = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return caption;
}

// Top-level windows are children of the root, or one level below where a window
// manager wraps them in frames.
bool treeHasCaption(Display *display, Window parent, const QString &caption, int depth)
{
    Window root = 0;
    Window parentOfParent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    // If the query fails, the subtree counts as having no match and there is no child list to
    // free.
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count))
        return false;
    bool found = false;
    // The loop stops at the first match. A child that does not match is searched itself only while
    // depth is above zero.
    for (unsigned int i = 0; i < count && !found; ++i)
        found = windowCaption(display, children[i]) == caption
                || (depth > 0 && treeHasCaption(display, children[i], caption, depth - 1));
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool X11Desktop::topLevelWindowExists(const QString &caption) const
{
    Display *display = x11Display();
    // A depth of 1 checks the root's children, then their children at depth 0, and goes no deeper.
    // A title on a window inside a frame is still found.
    return display && treeHasCaption(display, DefaultRootWindow(display), caption, 1);
}

bool X11Desktop::capsLockOn() const
{
    Display *display = x11Display();
    unsigned int indicators = 0;
    // No display, or a failed query, reads as Caps Lock off.
    if (!display || XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) != Success)
        return false;
    return indicators & 1u; // the first indicator is Caps Lock
}

bool X11Desktop::mainWindowActive() const
{
    // The QPointer goes null when the window is destroyed, so this is false before setMainWindow
    // and after the window is gone.
    return mainWindow_ && mainWindow_->isActiveWindow();
}

// Connected means some interface other than loopback is up, running and has an
// IPv4 or IPv6 address: the closest the system comes to "has a network". It does
// not promise that a particular server answers.
bool X11Desktop::connectionAvailable() const
{
    ifaddrs *interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool connected = false;
    for (const ifaddrs *entry = interfaces; entry && !connected; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An entry with no address counts as AF_UNSPEC, so it never counts as connected.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        connected = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)
                    && (family == AF_INET || family == AF_INET6);
    }
    // The list is freed on every path that got one from getifaddrs.
    freeifaddrs(interfaces);
    return connected;
}

void X11Desktop::openAddress(const QString &address)
{
    // The address is parsed as given, with no scheme added, and the result of openUrl is not
    // checked.
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace tesmi
