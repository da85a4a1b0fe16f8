/*
 * Keeps the entries to reopen and a stash that can replace them under one mutex, and hands layouts
 * out by value, so no reference outlives the lock.
 */
#include "hostbridge/ui/waiting_layout.h"

void WaitingLayout::load(Layout layout)
{
    const std::lock_guard lock(m_mutex);
    m_entries = std::move(layout);
    // Windows stashed before this load are outdated by it.
    m_stash.reset();
}

void WaitingLayout::stash(Layout shown)
{
    const std::lock_guard lock(m_mutex);
    if (!shown.empty())
        m_stash = std::move(shown);
}

bool WaitingLayout::unstash()
{
    const std::lock_guard lock(m_mutex);
    if (!m_stash)
        return false;
    // The exchange empties the stash, so a second call returns false.
    m_entries = *std::exchange(m_stash, std::nullopt);
    return true;
}

Layout WaitingLayout::entries() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries;
}

Layout WaitingLayout::latest() const
{
    const std::lock_guard lock(m_mutex);
    return m_stash.value_or(m_entries);
}
