/*
 * Starts Xvfb and then openbox as child processes, and points the environment of this process at
 * them. The constructor first clears and sets variables, then learns the display's number from the
 * server's log, and only then starts the window manager, which needs DISPLAY. Both starts are
 * awaited by polling a log in the temporary folder for a line.
 */
#include "tests/system/x_desktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <thread>

namespace {

/// Waits until the program has printed a line that matches, and returns that line.
QString awaitLine(ChildProcess& program, const QString& outputFile, const QString& pattern)
{
    // The newline belongs to the pattern so that a half-written line is not taken: of "12", a read
    // that ends after the 1 does not match.
    const QRegularExpression line("^(" + pattern + ")\n", QRegularExpression::MultilineOption);
    for (;;) {
        // Asked before the log is read. A program that prints its line and ends in between is thus
        // still matched, and one that had ended before the read has nothing more to add.
        const bool running = program.isRunning();
        QFile output(outputFile);
        const QByteArray printed = output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
        if (const auto match = line.match(QString::fromUtf8(printed)); match.hasMatch())
            return match.captured(1);
        if (!running)
            throw std::runtime_error("The desktop did not start: " + printed.toStdString());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

/// The window manager's own settings, with the edges that it keeps free of windows changed.
QString configurationWithMargins(const QTemporaryDir& folder, QMargins margins)
{
    QFile shipped("/etc/xdg/openbox/rc.xml");
    if (!shipped.open(QIODevice::ReadOnly))
        throw std::runtime_error("No settings of the window manager to start from");
    QString settings = QString::fromUtf8(shipped.readAll());
    static const QRegularExpression block("<margins>.*</margins>",
                                          QRegularExpression::DotMatchesEverythingOption);
    const QString ours = QString("<margins><top>%1</top><bottom>%2</bottom><left>%3</left><right>%4</right>"
                                 "</margins>")
                             .arg(margins.top())
                             .arg(margins.bottom())
                             .arg(margins.left())
                             .arg(margins.right());
    if (!block.match(settings).hasMatch())
        throw std::runtime_error("The window manager's settings have no margins");
    settings.replace(block, ours);
    const QString path = folder.filePath("rc.xml");
    QFile file(path);
    // QFile buffers what it is given, so a full disk may show only in the flush.
    if (!file.open(QIODevice::WriteOnly) || file.write(settings.toUtf8()) < 0 || !file.flush())
        throw std::runtime_error("The window manager's settings could not be written");
    return path;
}

} // namespace

XDesktop::XDesktop(QSize screen, QMargins panels)
{
    for (const char* variable : {"XDG_CURRENT_DESKTOP", "XDG_CONFIG_DIRS", "SESSION_MANAGER", "QT_IM_MODULE",
                                 "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        qunsetenv(variable);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    // It picks a free display. Keys do not repeat (-r), however late a busy machine lets go of them.
    const QString serverLog = m_folder.filePath("server.log");
    m_server.emplace(QString("Xvfb -displayfd 1 -screen 0 %1x%2x24 -nolisten tcp -noreset -r")
                         .arg(screen.width())
                         .arg(screen.height())
                         .split(' '),
                     serverLog);
    // With -displayfd 1 the server prints the number of its display once it accepts connections;
    // "7" becomes ":7".
    qputenv("DISPLAY", ':' + awaitLine(*m_server, serverLog, "\\d+").toLatin1());

    const QString managerLog = m_folder.filePath("manager.log");
    // Openbox runs the startup command once it is up, so "ready" in its log means that windows are
    // being managed.
    QStringList manager{"openbox", "--startup", "echo ready"};
    if (!panels.isNull())
        manager << "--config-file" << configurationWithMargins(m_folder, panels);
    m_windowManager.emplace(manager, managerLog);
    awaitLine(*m_windowManager, managerLog, "ready");
}
