/*
 * Reads PNG pictures from a resource bundle registered under /cars and from built-in resources,
 * caching each pixmap read under its resource path in QPixmapCache. CarsPack registers the bundle
 * only around readings: openFile registers it and starts a zero-interval timer whose timeout
 * unregisters it once the event loop runs again. PictureStack keeps one lazily made label per name
 * and shows the named picture's label while hiding the rest.
 */
#include "platform/CarsPack.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmapCache>
#include <QResource>

namespace tesmi {

namespace {

const QString kCarsRoot = QStringLiteral("/cars");

// Every picture is a PNG; naming the format keeps Qt from loading each
// installed image plugin (and the libraries behind them) to guess it.
QPixmap readPng(const QString &path)
{
    QPixmap picture;
    // A cached picture comes back without touching the reader or the bundle.
    if (QPixmapCache::find(path, &picture))
        return picture;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    picture = QPixmap::fromImage(reader.read());
    // A failed read is not cached, so the next call tries again.
    if (!picture.isNull())
        QPixmapCache::insert(path, picture);
    return picture;
}

} // namespace

CarsPack::CarsPack()
{
    closing_.setSingleShot(true);
    closing_.setInterval(0);
    // Posted closing: every picture read before the program returns to its event loop shares one
    // registration.
    QObject::connect(&closing_, &QTimer::timeout, [this] { closeFile(); });
}

CarsPack::~CarsPack()
{
    closeFile();
}

bool CarsPack::open(const QString &path)
{
    closeFile();
    path_.clear();
    // Cache keys are resource paths, which a new bundle reuses, so pictures from the old one must
    // go.
    QPixmapCache::clear(); // pictures read from an earlier bundle
    if (!QFileInfo::exists(path))
        return false;
    path_ = path;
    if (openFile())
        return true;
    // A file that cannot be registered leaves no path, so later readings fail at once in openFile.
    path_.clear();
    return false;
}

QPixmap CarsPack::picture(const QString &name) const
{
    const QString path = QStringLiteral(":/cars/%1.png").arg(name);
    QPixmap cached;
    // Found in the cache, or no bundle to open: the cached pixmap is returned, null in the second
    // case.
    if (QPixmapCache::find(path, &cached) || !openFile())
        return cached;
    return readPng(path);
}

bool CarsPack::openFile() const
{
    if (fileOpen_)
        return true;
    if (path_.isEmpty() || !QResource::registerResource(path_, kCarsRoot))
        return false;
    fileOpen_ = true;
    // Started only when the bundle is registered; later readings before it fires find fileOpen_
    // set and do not restart it.
    closing_.start();
    return true;
}

void CarsPack::closeFile() const
{
    // fileOpen_ limits unregistering to a bundle this pack registered.
    if (fileOpen_)
        QResource::unregisterResource(path_, kCarsRoot);
    fileOpen_ = false;
}

QPixmap BuiltinPicture(const QString &name)
{
    return readPng(QStringLiteral(":/builtin/%1.png").arg(name));
}

void ShowBuiltinPicture(QLabel &label, bool shown)
{
    // Loaded only on the first showing; a label that already has a picture keeps it.
    if (shown && label.pixmap().isNull())
        label.setPixmap(BuiltinPicture(label.objectName()));
    label.setVisible(shown);
}

PictureStack::PictureStack(QWidget &parent, QStringList names)
    : parent_(parent), names_(std::move(names)), labels_(std::size_t(names_.size()), nullptr)
{
}

QLabel *PictureStack::show(const QString &name)
{
    QLabel *shown = nullptr;
    // labels_ runs parallel to names_, one slot per name, null until that picture first shows.
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        QLabel *&label = labels_[i];
        if (names_[qsizetype(i)] != name) {
            if (label)
                label->hide();
            continue;
        }
        if (!label) {
            // New labels take the stack's last geometry, so setGeometry before or after the first
            // showing gives the same place.
            label = new QLabel(&parent_);
            label->setObjectName(name);
            label->setGeometry(geometry_);
        }
        ShowBuiltinPicture(*label, true);
        shown = label;
    }
    return shown;
}

void PictureStack::setGeometry(const QRect &geometry)
{
    geometry_ = geometry;
    for (QLabel *label : labels_) {
        if (label)
            label->setGeometry(geometry);
    }
}

} // namespace tesmi
