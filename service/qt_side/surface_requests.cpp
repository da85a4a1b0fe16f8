#include "service/qt_side/surface_requests.h"

#include "platform/appserver/gui_thread.h"
#include "platform/utilities/utilities.h"
#include "service/qt_side/qt_side_object.h"

namespace {

constexpr int None = -1;

} // namespace

void SurfaceRequests::openWindow(int window, int page, int item)
{
    if (window == None && page == None && item == None)
        m_owner.markModified();
    else
        runOnGuiThread(&m_owner,
                       [this, window, page, item] { emit m_owner.openGuiWindow(window, page, item); });
}

void SurfaceRequests::focus(int high, int middle, int low)
{
    if (NS_Utilities::mainThreadRunning()) {
        emit m_owner.remoteControlFocus(high, middle, low);
        return;
    }
    std::unique_lock lock(m_mutex);
    const bool posted = std::exchange(m_focus, std::array{high, middle, low}).has_value();
    lock.unlock();
    if (!posted)
        postToGuiThread(&m_owner, [this] { deliverFocus(); });
}

void SurfaceRequests::deliverFocus()
{
    std::unique_lock lock(m_mutex);
    const auto focus = std::exchange(m_focus, std::nullopt);
    lock.unlock();
    if (!focus)
        return;
    if (const auto [high, middle, low] = *focus; high != None && middle != None && low != None)
        emit m_owner.remoteControlFocus(high, middle, low);
}
