// The yardstick for start-up time and memory: a Qt Widgets program that shows
// one empty window of the main window's size and, as the program does when asked
// to, quits once its event loop is idle.
//
// With --text the window shows one line of Russian text as well. Any text
// brings in fontconfig, FreeType, HarfBuzz and a font file, which the empty
// window never touches: the floor of a window that shows words.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 650);
    if (QApplication::arguments().contains(QStringLiteral("--text")))
        new QLabel(QStringLiteral("Набирайте здесь текст после начала игры"), &window);
    window.show();
    if (qEnvironmentVariableIsSet("TESMI_QUIT_WHEN_IDLE"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
