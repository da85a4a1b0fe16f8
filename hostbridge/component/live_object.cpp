#include "hostbridge/component/live_object.h"

#include "platform/appserver/app_server.h"
#include "platform/appserver/gui_thread.h"

#include <QCoreApplication>

#include <atomic>

namespace {

std::atomic<int> liveObjects;

void forgetOne()
{
    dropOrphanedGuiCalls();
    --liveObjects;
}

} // namespace

LiveObject::LiveObject()
    : m_appServer(CAppServer::Instance())
{
    ++liveObjects;
}

LiveObject::~LiveObject()
{
    qAddPostRoutine(forgetOne);
    m_appServer.release();
}

bool LiveObject::anyAlive()
{
    return liveObjects != 0;
}
