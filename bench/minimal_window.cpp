// The yardstick for start-up time and memory: a Qt Widgets program that shows
// one empty window of the main window's size and, as the program does when asked
// to, quits once its event loop is idle.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 650);
    window.show();
    if (qEnvironmentVariableIsSet("TESMI_QUIT_WHEN_IDLE"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
