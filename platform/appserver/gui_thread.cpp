#include "platform/appserver/gui_thread.h"

#include "platform/appserver/app_server.h"
#include "platform/utilities/utilities.h"

#include <QCoreApplication>

#include <set>

namespace {

/// A posted call. All that exist are listed, so that the orphans among them can be found.
class WaitingCall {
public:
    WaitingCall(QObject* context, std::function<void()> call)
        : m_context(context)
        , m_call(std::move(call))
    {
        const std::lock_guard lock(s_mutex);
        s_all.insert(this);
    }

    ~WaitingCall()
    {
        const std::lock_guard lock(s_mutex);
        s_all.erase(this);
    }

    void run()
    {
        if (const std::function<void()> call = std::exchange(m_call, nullptr))
            call();
    }

    static std::vector<std::function<void()>> takeOrphans()
    {
        std::vector<std::function<void()>> orphans;
        const std::lock_guard lock(s_mutex);
        for (WaitingCall* waiting : s_all) {
            if (!waiting->m_context)
                orphans.push_back(std::exchange(waiting->m_call, nullptr));
        }
        return orphans;
    }

private:
    static inline std::mutex s_mutex;
    static inline std::set<WaitingCall*> s_all;

    QPointer<QObject> m_context;
    std::function<void()> m_call;
};

} // namespace

void postToGuiThread(QObject* context, std::function<void()> call)
{
    if (!context)
        context = CAppServer::MS();
    auto waiting = std::make_shared<WaitingCall>(context, std::move(call));
    auto event = std::make_unique<TMarshallEvent>(
        context, [waiting = std::move(waiting)](QObject*) { waiting->run(); });
    TMarshallEvent::post(std::move(event));
}

void runOnGuiThread(QObject* context, std::function<void()> call)
{
    if (NS_Utilities::mainThreadRunning())
        call();
    else
        postToGuiThread(context, std::move(call));
}

void moveToGuiThread(QObject& object)
{
    if (const QCoreApplication* application = QCoreApplication::instance())
        object.moveToThread(application->thread());
}

void dropOrphanedGuiCalls()
{
    WaitingCall::takeOrphans();
}
