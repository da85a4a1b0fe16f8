#include "platform/appserver/foreign_window.h"

#include "platform/appserver/gui_thread.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QMenuBar>

CForeignWindowWrapper::CForeignWindowWrapper(WindowHandle parent, const QPoint* position, const QSize* size,
                                             FocusRoutine onFocus)
    : m_onFocus(std::move(onFocus))
{
    // A desktop's global menu bar belongs to the host.
    menuBar()->setNativeMenuBar(false);
    mySetParent(parent, position, size, false);
}

void CForeignWindowWrapper::mySetParent(WindowHandle parent, const QPoint* position, const QSize* size,
                                        bool show)
{
    m_hostParent = parent;
    setParent(parent, Qt::Widget);
    if (position)
        move(*position);
    if (size)
        resize(*size);
    setVisible(show);
}

void CForeignWindowWrapper::myRemoveParent()
{
    m_hostParent = nullptr;
    runOnGuiThread(this, [this] {
        if (!hostParent())
            mySetParent(nullptr, nullptr, nullptr, false);
    });
}

bool CForeignWindowWrapper::inMultipleDocumentFrame() const
{
    for (const QWidget* ancestor = hostParent(); ancestor; ancestor = ancestor->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(ancestor))
            return true;
    }
    return false;
}

bool CForeignWindowWrapper::event(QEvent* event)
{
    const bool gained = event->type() == QEvent::WindowActivate;
    if ((gained || event->type() == QEvent::WindowDeactivate) && m_onFocus && hostParent())
        m_onFocus(this, gained ? 1 : 0);
    return QMainWindow::event(event);
}
