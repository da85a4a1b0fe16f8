#pragma once

#include "platform/com/property_page.h"

#include <QMainWindow>

#include <atomic>
#include <functional>
#include <mutex>

/// A main window that lives inside a window of the host, which deletes it if it is still there when that
/// window goes. GUI thread, except where noted.
class VARUK_EXPORT CForeignWindowWrapper : public QMainWindow {
    Q_OBJECT

public:
    /// Told when the host's window gains (1) or loses (0) the focus.
    using FocusRoutine = std::function<void(CForeignWindowWrapper*, int)>;

    CForeignWindowWrapper(WindowHandle parent, const QPoint* position, const QSize* size,
                          FocusRoutine onFocus);

    /// Moves into another window of the host or, with a null one, out of it.
    void mySetParent(WindowHandle parent, const QPoint* position, const QSize* size, bool show);
    /// From any thread. hostParent() is null at once; the window leaves as soon as the GUI thread gets to it.
    void myRemoveParent();

    WindowHandle ownHandle() { return this; }
    /// From any thread. Null once detached.
    WindowHandle hostParent() const { return m_hostParent; }
    /// True if the host's window is one of several documents in a frame.
    bool inMultipleDocumentFrame() const;
    /// For the focus routine to hold while it posts.
    std::recursive_mutex& focusLock() { return m_focusLock; }

protected:
    bool event(QEvent* event) override;

private:
    FocusRoutine m_onFocus;
    std::atomic<WindowHandle> m_hostParent = nullptr;
    std::recursive_mutex m_focusLock;
};
