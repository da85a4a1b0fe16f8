#pragma once

#include <array>
#include <mutex>
#include <optional>

class VarukIMemAPIQObject;

/// Carries the front panel's wishes for windows and focus to the GUI thread. Safe from any thread.
class SurfaceRequests {
public:
    explicit SurfaceRequests(VarukIMemAPIQObject& owner)
        : m_owner(owner)
    {
    }

    /// Every request is delivered. Three times -1 is none: it says that the front panel has edited something.
    void openWindow(int window, int page, int item);
    /// Of the requests that pile up, only the newest is delivered.
    void focus(int high, int middle, int low);
    void deliverFocus();

private:
    VarukIMemAPIQObject& m_owner;
    std::mutex m_mutex;
    std::optional<std::array<int, 3>> m_focus;
};
