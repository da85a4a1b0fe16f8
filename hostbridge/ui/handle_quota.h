#pragma once

#include <cstdint>

/// The system's limits on the handles of one process, as they were when this object was made.
class HandleQuota {
public:
    HandleQuota();

    /// True if the handles in use leave room for the largest editor.
    bool allowsAnotherWindow() const;

private:
    std::uint32_t m_gdiQuota;
    std::uint32_t m_userQuota;
};
