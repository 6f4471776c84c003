// carsgen draws the pictures the program looks up by name and writes them,
// with a resource list for rcc, into a folder; and the program's icon at the
// sizes the desktop asks for.
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Writes <size>.png for every size given; false with a message on failure.
bool writeAppIcons(const QString& directory, const QStringList& sizes)
{
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "carsgen: cannot create %s\n", qPrintable(directory));
        return false;
    }
    for (const QString& size : sizes) {
        const QString file = QDir(directory).filePath(size + QStringLiteral(".png"));
        if (size.toInt() <= 0 || !carsgen::appIcon(size.toInt()).save(file, "PNG")) {
            std::fprintf(stderr, "carsgen: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Text is drawn with real fonts, which need a platform; the build runs us offscreen.
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("pack"))
        return carsgen::writePictureSet(carsgen::packPictures(), arguments[2], QStringLiteral("/"),
                                        QStringLiteral("pack.qrc")) ? 0 : 1;
    if (arguments.size() == 3 && arguments[1] == QLatin1String("builtin"))
        return carsgen::writePictureSet(carsgen::builtinPictures(), arguments[2], QStringLiteral("/builtin"),
                                        QStringLiteral("builtin.qrc")) ? 0 : 1;
    if (arguments.size() >= 4 && arguments[1] == QLatin1String("icons"))
        return writeAppIcons(arguments[2], arguments.mid(3)) ? 0 : 1;
    std::fprintf(stderr, "usage: carsgen pack|builtin <output-folder>\n"
                         "       carsgen icons <output-folder> <size>...\n");
    return 2;
}
