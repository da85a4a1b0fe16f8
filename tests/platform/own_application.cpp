// A host without an application object of its own, which the test program cannot be.

#include "platform/appserver/app_server.h"
#include "platform/appserver/gui_thread.h"
#include "platform/utilities/utilities.h"
#include "tests/support/sandbox.h"

#include <QCoreApplication>

#include <future>

int main()
{
    const Sandbox sandbox;
    static std::promise<void> ended;
    CAppServer& server = CAppServer::Instance();

    std::promise<bool> onGuiThread;
    postToGuiThread(nullptr, [&] {
        qAddPostRoutine([] { ended.set_value(); });
        onGuiThread.set_value(NS_Utilities::mainThreadRunning());
    });
    const bool delivered = onGuiThread.get_future().get();

    server.release();
    ended.get_future().wait();
    return delivered ? 0 : 1;
}
