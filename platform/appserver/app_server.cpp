#include "platform/appserver/app_server.h"

#include "platform/appserver/gui_thread.h"
#include "platform/utilities/utilities.h"

#include <QApplication>

#include <future>

#ifdef __SANITIZE_THREAD__
#include <sanitizer/tsan_interface.h>

extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace {

class MarshallTarget : public QObject {
public:
    static QObject* instance()
    {
        const std::lock_guard lock(s_mutex);
        if (!s_instance && QCoreApplication::instance()) {
            s_instance = new MarshallTarget;
            moveToGuiThread(*s_instance);
            qAddPostRoutine(destroy);
        }
        return s_instance;
    }

protected:
    void customEvent(QEvent* event) override
    {
#ifdef __SANITIZE_THREAD__
        __tsan_acquire(event);
#endif
        if (event->type() == TMarshallEvent::eventType())
            static_cast<TMarshallEvent*>(event)->run();
    }

private:
    static void destroy()
    {
        std::unique_lock lock(s_mutex);
        const std::unique_ptr<QObject> target(std::exchange(s_instance, nullptr));
        lock.unlock();
    }

    static inline std::mutex s_mutex;
    static inline MarshallTarget* s_instance = nullptr;
};

void endEventLoop()
{
    postToGuiThread(nullptr, [] { QCoreApplication::exit(); });
}

} // namespace

CAppServer& CAppServer::Instance()
{
    static CAppServer server;
    server.acquire();
    return server;
}

CAppServer::~CAppServer()
{
    if (m_ownsApplication)
        endEventLoop();
    if (m_guiThread.joinable())
        m_guiThread.join();
}

void CAppServer::acquire()
{
    const std::lock_guard lock(m_mutex);
    if (m_uses++ > 0)
        return;
    if (m_guiThread.joinable())
        m_guiThread.join();
    if (!QCoreApplication::instance())
        startOwnApplication();
}

void CAppServer::release()
{
    const std::lock_guard lock(m_mutex);
    if (--m_uses == 0 && std::exchange(m_ownsApplication, false))
        endEventLoop();
}

void CAppServer::startOwnApplication()
{
    std::promise<void> running;
    const std::future<void> started = running.get_future();
    m_guiThread = std::thread([running = std::move(running)]() mutable {
        char name[] = "varuk";
        char* arguments[] = {name, nullptr};
        int count = 1;
        const QApplication application(count, arguments);
        QApplication::setQuitOnLastWindowClosed(false);
        running.set_value();
        QApplication::exec();
    });
    started.wait();
    m_ownsApplication = true;
}

QObject* CAppServer::MS()
{
    return MarshallTarget::instance();
}

void CAppServer::PrepareForBusyAction()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    postToGuiThread(nullptr, QGuiApplication::restoreOverrideCursor);
}

TMarshallEvent::TMarshallEvent(QObject* object, std::function<void(QObject*)> routine)
    : QEvent(eventType())
    , m_object(object)
    , m_routine(std::move(routine))
{
}

TMarshallEvent::TMarshallEvent(QObject* object, const std::function<void(QObject*, int)>& routine,
                               int argument)
    : TMarshallEvent(object, [routine, argument](QObject* target) { routine(target, argument); })
{
}

QEvent::Type TMarshallEvent::eventType()
{
    static const auto type = static_cast<Type>(registerEventType());
    return type;
}

void TMarshallEvent::post(std::unique_ptr<TMarshallEvent> event)
{
    QObject* target = CAppServer::MS();
    if (!target)
        return;
#ifdef __SANITIZE_THREAD__
    // The sanitizer does not see the lock around Qt's event queue, which guards the event and the queue.
    __tsan_release(event.get());
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
    QCoreApplication::postEvent(target, event.release());
#ifdef __SANITIZE_THREAD__
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#endif
}

void TMarshallEvent::run() const
{
    if (m_object)
        m_routine(m_object);
}
