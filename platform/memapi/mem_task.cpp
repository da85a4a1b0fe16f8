/*
 * Runs a subclass's loop on a thread of its own, which sleeps between alerts and is woken through
 * a flag under a mutex.
 */
#include "platform/memapi/mem_task.h"

#include "platform/memapi/std_mem_api.h"
#include "platform/system/slips.h"

MemAPITask::MemAPITask(StdIMemAPI& memory)
    : m_memory(memory)
{
}

MemAPITask::~MemAPITask()
{
    // By now the thread would be running a run() whose object is gone.
    VARUK_ENSURE(!m_thread.joinable());
    MemAPITask::requestTermination();
    if (m_thread.joinable())
        m_thread.join();
}

void MemAPITask::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void MemAPITask::requestTermination()
{
    // Set before alert(), so that the woken thread finds it. The mutex taken there keeps the
    // wakeup from falling between the waiter's test and its sleep.
    m_terminate = true;
    alert();
}

void MemAPITask::stop()
{
    requestTermination();
    if (m_thread.joinable())
        m_thread.join();
}

void MemAPITask::alert()
{
    const std::lock_guard lock(m_mutex);
    m_alerted = true;
    m_wake.notify_one();
}

void MemAPITask::alertProxy(short high, short low, short middle)
{
    m_memory.observers().alert(observerKey(high, low, middle));
}

bool MemAPITask::waitForAlert()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_alerted || m_terminate; });
    // Several alerts before this point count as one, so run() has to look for everything that
    // changed.
    m_alerted = false;
    return !m_terminate;
}
