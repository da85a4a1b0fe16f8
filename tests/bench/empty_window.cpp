// What the editor's memory is compared with: an empty main window of about the host's size. Its one menu
// title makes Qt load a font, as any program does. Its object name is there for the paint probe.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QMainWindow window;
    window.setObjectName("EmptyWindow");
    window.menuBar()->addMenu("File");
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
