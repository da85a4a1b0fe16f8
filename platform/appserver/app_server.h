#pragma once

#include "platform/system/export.h"

#include <QEvent>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// Provides the application object and its event loop. They are the host's if it has them; otherwise they
/// run on a thread of their own from the first use until the last is released. Safe from any thread.
class VARUK_EXPORT CAppServer {
public:
    /// Counts one use.
    static CAppServer& Instance();
    void release();

    /// The object on the GUI thread that runs a posted TMarshallEvent. Null without an application.
    static QObject* MS();

    /// Shows the busy cursor until the GUI thread next looks at its events.
    static void PrepareForBusyAction();

private:
    CAppServer() = default;
    ~CAppServer();

    void acquire();
    void startOwnApplication();

    std::mutex m_mutex;
    int m_uses = 0;
    bool m_ownsApplication = false;
    std::thread m_guiThread;
};

/// A call for CAppServer::MS() to make on the GUI thread, unless its object is gone by then. Code that posts
/// from another thread uses postToGuiThread(), which is built on this.
class VARUK_EXPORT TMarshallEvent : public QEvent {
public:
    TMarshallEvent(QObject* object, std::function<void(QObject*)> routine);
    TMarshallEvent(QObject* object, const std::function<void(QObject*, int)>& routine, int argument);

    static Type eventType();
    static void post(std::unique_ptr<TMarshallEvent> event);
    void run() const;

private:
    QPointer<QObject> m_object;
    std::function<void(QObject*)> m_routine;
};
