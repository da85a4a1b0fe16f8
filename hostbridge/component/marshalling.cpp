#include "hostbridge/component/marshalling.h"

#include "platform/appserver/gui_thread.h"
#include "platform/com/com_ptr.h"

#include <QCoreApplication>

HRESULT TSimpleMarshaller::post(IUnknown& target, std::function<void()> call)
{
    postToGuiThread(nullptr, [held = ComPtr(&target), call = std::move(call)] { call(); });
    return S_OK;
}

void TSimpleMarshaller::postAndWait(std::function<void()> call, std::chrono::milliseconds limit)
{
    const TSimpleMarshaller marshaller;
    postToGuiThread(nullptr, [marshaller, call = std::move(call)]() mutable {
        // What the call holds is let go before the caller continues.
        std::exchange(call, nullptr)();
        marshaller.markDone();
    });
    marshaller.wait(limit);
}

void processEventsExceptUserInput()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
