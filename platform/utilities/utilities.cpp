/*
 * Small independent helpers over Qt's application, folder and input state; nothing is kept between
 * calls. The ones for help, pop-ups and held keys work on the application and its widgets and so
 * belong on the GUI thread, while the delay blocks whichever thread calls it. modifierState() goes
 * through buttonState() with no mouse buttons, so both give the same bits.
 */
#include "platform/utilities/utilities.h"

#include "platform/system/files.h"
#include "platform/utilities/message_box.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QThread>
#include <QUrl>

#include <thread>

namespace NS_Utilities {

bool mainThreadRunning()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Before the application object exists no thread counts as the main one.
    return application && application->thread() == QThread::currentThread();
}

void milisecondDelay(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void enumDirectory(const QDir& folder, QStringList& files, bool wholePaths)
{
    for (const QString& name : folder.entryList(QDir::Files))
        files.append(wholePaths ? folder.absoluteFilePath(name) : name);
}

void ShowHelpDocumentation(const QString& title, QWidget* parent, const QString& document,
                           const QString& folder)
{
    const QString path = matchPathCase(QDir(folder).filePath(document));
    const auto complain = [&](const QString& text) {
        runMessageBox(QMessageBox::Information, title, text.arg(path), parent);
    };
    if (!QFileInfo(path).isFile())
        complain(QCoreApplication::translate("NS_Utilities", "The document %1 is missing."));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        complain(QCoreApplication::translate("NS_Utilities", "No program was found to show %1."));
}

bool cancelPopupWidgets()
{
    // close() can succeed while the same pop-up stays active; giving up then keeps this loop from
    // running for ever.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close() || QApplication::activePopupWidget() == popup)
            return false;
    }
    return true;
}

ButtonState buttonState(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons)
{
    // Shift held with the left button gives 0x100 | 0x001 = 0x101.
    return (buttons & Qt::LeftButton ? LeftButton : 0) | (buttons & Qt::RightButton ? RightButton : 0)
           | (buttons & Qt::MiddleButton ? MidButton : 0) | (keys & Qt::ShiftModifier ? ShiftButton : 0)
           | (keys & Qt::ControlModifier ? ControlButton : 0) | (keys & Qt::AltModifier ? AltButton : 0);
}

ButtonState modifierState()
{
    return buttonState(QGuiApplication::keyboardModifiers());
}

} // namespace NS_Utilities
