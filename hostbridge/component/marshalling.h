#pragma once

#include "platform/com/unknown.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>

/// Repeats on the GUI thread what the host asked for on another, and tells when it is done. Copies share that
/// state, so the caller and the call may end in either order.
class TSimpleMarshaller {
public:
    /// Posts the call and keeps `target` alive until it has run. The host is answered S_OK at once.
    static HRESULT post(IUnknown& target, std::function<void()> call);
    /// Posts the call and waits for it. After `limit` the caller goes on, and the call still runs.
    static void postAndWait(std::function<void()> call, std::chrono::milliseconds limit);

    void markDone() const { m_promise->set_value(); }
    void wait(std::chrono::milliseconds limit) const { m_done.wait_for(limit); }

private:
    std::shared_ptr<std::promise<void>> m_promise = std::make_shared<std::promise<void>>();
    std::shared_future<void> m_done = m_promise->get_future();
};

/// Lets the GUI thread paint and run what was posted, but not hear the user.
void processEventsExceptUserInput();
