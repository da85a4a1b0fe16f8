#pragma once

#include "hostbridge/storage/layout_stream.h"

#include <mutex>

/// The windows that are to open when the page is next shown: those of the project that was loaded, or those
/// that were open when the page was removed, whichever came last. Safe from any thread.
class WaitingLayout {
public:
    void load(Layout layout);
    /// An empty layout changes nothing: what still waits has not had its turn yet.
    void stash(Layout shown);
    /// Makes the stash the entries to reopen. False if there was none.
    bool unstash();

    /// The entries to reopen.
    Layout entries() const;
    /// The stash if there is one, else the entries.
    Layout latest() const;

private:
    mutable std::mutex m_mutex;
    Layout m_entries;
    std::optional<Layout> m_stash;
};
