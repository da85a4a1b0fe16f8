/*
 * Records which proxies watch which address and refreshes them on the GUI thread. An alert is
 * delivered at once if it is raised there while nothing is suspended; otherwise its keys wait in
 * m_waiting until a posted deliverWaiting() feeds them back into alert(). The mutex is not held
 * while process() runs, because an observer may call back into the table and the mutex is not
 * recursive. The table must be owned by a shared_ptr, since registering and alerting use
 * shared_from_this().
 */
#include "platform/memapi/observers.h"

#include "platform/appserver/gui_thread.h"
#include "platform/memapi/mem_proxy.h"
#include "platform/utilities/utilities.h"

#include <algorithm>

void ObserverTable::add(TMemProxyBasic& observer, ObserverKey key, TMemProxyBasic* standIn)
{
    remove(observer, key);
    const Entry entry{&observer, standIn ? standIn : &observer};
    // Done before the mutex is taken, because listedIn() may call forget() on a previous table,
    // which locks that one.
    entry.observer->listedIn(shared_from_this());
    entry.target->listedIn(shared_from_this());

    const std::lock_guard lock(m_mutex);
    if (m_closed)
        return;
    m_entries.emplace(key, entry);
    m_keysOf[entry.observer].push_back(key);
    if (entry.target != entry.observer)
        m_keysOf[entry.target].push_back(key);
}

bool ObserverTable::remove(const TMemProxyBasic& observer, ObserverKey key)
{
    const std::lock_guard lock(m_mutex);
    for (auto [entry, end] = m_entries.equal_range(key); entry != end; ++entry) {
        if (entry->second.observer == &observer) {
            unlist(entry);
            return true;
        }
    }
    return false;
}

void ObserverTable::forget(const TMemProxyBasic& observer)
{
    const std::lock_guard lock(m_mutex);
    const auto listed = m_keysOf.find(&observer);
    if (listed == m_keysOf.end())
        return;
    // A copy, because unlist() erases from the listed vector and drops it altogether once it is
    // empty.
    std::vector<ObserverKey> keys = listed->second;
    // Not std::ranges::unique, whose subrange clang 14 cannot compile with libstdc++ 12.
    std::sort(keys.begin(), keys.end());
    // An observer with its own entry under key 5 that also stands in for another there is listed
    // as {5, 5}; one pass over key 5 handles both entries.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const ObserverKey key : keys) {
        for (auto [entry, last] = m_entries.equal_range(key); entry != last;) {
            const bool concerned = entry->second.observer == &observer || entry->second.target == &observer;
            entry = concerned ? unlist(entry) : std::next(entry);
        }
    }
}

ObserverTable::Entries::iterator ObserverTable::unlist(Entries::iterator entry)
{
    const auto unlistKey = [&](const TMemProxyBasic* proxy) {
        const auto listed = m_keysOf.find(proxy);
        if (listed == m_keysOf.end())
            return;
        std::vector<ObserverKey>& keys = listed->second;
        // Erases a single occurrence, since the list holds the key once per entry and others may
        // remain.
        if (const auto key = std::ranges::find(keys, entry->first); key != keys.end())
            keys.erase(key);
        if (keys.empty())
            m_keysOf.erase(listed);
    };
    unlistKey(entry->second.observer);
    if (entry->second.target != entry->second.observer)
        unlistKey(entry->second.target);
    // Comes last, as the lambda still reads the key and proxies from the entry. The returned
    // iterator lets forget() continue its loop.
    return m_entries.erase(entry);
}

TMemProxyBasic* ObserverTable::find(ObserverKey key) const
{
    const std::vector<Entry> found = entries(key);
    return found.empty() ? nullptr : found.front().observer;
}

void ObserverTable::alert(ObserverKey key)
{
    alert(std::vector{key});
}

void ObserverTable::alertAll()
{
    std::vector<ObserverKey> keys;
    {
        const std::lock_guard lock(m_mutex);
        // Jumping to the upper bound takes each key once: entries under 3, 3 and 7 give 3 and 7.
        for (auto entry = m_entries.begin(); entry != m_entries.end();
             entry = m_entries.upper_bound(entry->first))
            keys.push_back(entry->first);
    }
    alert(keys);
}

void ObserverTable::alert(const std::vector<ObserverKey>& keys)
{
    if (NS_Utilities::mainThreadRunning() && !isSuspended()) {
        // An observer may release the service.
        const auto keepAlive = shared_from_this();
        for (const ObserverKey key : keys)
            deliver(key);
        return;
    }

    {
        const std::lock_guard lock(m_mutex);
        // Keys that nobody observes are dropped, and the set merges repeated ones, so ten alerts
        // of one address cause one refresh.
        std::ranges::copy_if(keys, std::inserter(m_waiting, m_waiting.end()),
                             [this](ObserverKey key) { return m_entries.contains(key); });
    }
    postDelivery();
}

void ObserverTable::postDelivery()
{
    {
        const std::lock_guard lock(m_mutex);
        // The exchange stands last so that the flag is set only when a delivery is really posted.
        // Set during a suspension, it would block the posting at its end.
        if (m_waiting.empty() || m_suspensions > 0 || std::exchange(m_deliveryPosted, true))
            return;
    }
    postToGuiThread(nullptr, [table = shared_from_this()] { table->deliverWaiting(); });
}

void ObserverTable::deliver(ObserverKey key)
{
    // Walks a snapshot, so that observers may register or unregister during the loop.
    for (const Entry& entry : entries(key)) {
        // An earlier observer may have removed or destroyed this one.
        const std::vector<Entry> current = entries(key);
        if (std::ranges::find(current, entry) != current.end())
            entry.target->process(nullptr, ProxyOperation::Refresh, 0);
    }
}

void ObserverTable::deliverWaiting()
{
    std::vector<ObserverKey> keys;
    {
        const std::lock_guard lock(m_mutex);
        // Cleared together with taking the keys, so an alert raised from here on posts its own
        // delivery.
        m_deliveryPosted = false;
        keys.assign(m_waiting.begin(), m_waiting.end());
        m_waiting.clear();
    }
    // If notifications were suspended in the meantime, this puts the keys back to wait.
    alert(keys);
}

std::vector<ObserverTable::Entry> ObserverTable::entries(ObserverKey key) const
{
    std::vector<Entry> found;
    const std::lock_guard lock(m_mutex);
    for (auto [entry, end] = m_entries.equal_range(key); entry != end; ++entry)
        found.push_back(entry->second);
    return found;
}

void ObserverTable::suspend(bool suspended)
{
    {
        const std::lock_guard lock(m_mutex);
        // With two suspensions, the first release leaves 1 and still blocks; a release without a
        // suspension stays at 0.
        m_suspensions = std::max(0, m_suspensions + (suspended ? 1 : -1));
    }
    postDelivery();
}

bool ObserverTable::isSuspended() const
{
    const std::lock_guard lock(m_mutex);
    return m_suspensions > 0;
}

void ObserverTable::close()
{
    const std::lock_guard lock(m_mutex);
    // Emptying the entries also ends a delivery in progress, as deliver() looks each one up again
    // before calling it.
    m_closed = true;
    m_entries.clear();
    m_keysOf.clear();
    m_waiting.clear();
}

bool ObserverTable::isClosed() const
{
    const std::lock_guard lock(m_mutex);
    return m_closed;
}
