#pragma once

#include "platform/memapi/mem_api.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class StdIMemAPI;

/// The thread that turns a service's changes into alerts. Safe from any thread. It must be stopped before
/// the subclass that supplies run() is destroyed.
class VARUK_EXPORT MemAPITask {
public:
    explicit MemAPITask(StdIMemAPI& memory);
    virtual ~MemAPITask();

    virtual void run() = 0;
    virtual void requestTermination();
    /// Alerts the observers of a whole block.
    virtual void alertBlock(int block) = 0;

    void start();
    /// Requests termination and joins the thread. Hold no lock that run() takes.
    void stop();

    /// Wakes run(): there is something new.
    void alert();
    /// Has the observers of the address refreshed.
    void alertProxy(short high, short low, short middle);

protected:
    StdIMemAPI& memory() const { return m_memory; }
    bool terminationRequested() const { return m_terminate; }
    /// Sleeps unless alert() was called since the last wait. False once termination is requested.
    bool waitForAlert();

private:
    StdIMemAPI& m_memory;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_alerted = false;
    std::atomic<bool> m_terminate = false;
    std::thread m_thread;
};
