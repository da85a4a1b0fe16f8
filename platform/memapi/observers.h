#pragma once

#include "platform/memapi/mem_api.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

/// Who observes which address of one service.
///
/// Any thread may alert, but observers are only ever called on the GUI thread, where they are also destroyed:
/// so none is called while it is being taken apart. Alerts that pile up meanwhile are merged.
class VARUK_EXPORT ObserverTable : public std::enable_shared_from_this<ObserverTable> {
public:
    void add(TMemProxyBasic& observer, ObserverKey key, TMemProxyBasic* standIn);
    bool remove(const TMemProxyBasic& observer, ObserverKey key);
    /// Under every key, and also as a stand-in.
    void forget(const TMemProxyBasic& observer);
    TMemProxyBasic* find(ObserverKey key) const;

    /// Refreshes the key's observers: at once on the GUI thread, otherwise as soon as that gets to it.
    void alert(ObserverKey key);
    /// The same for every observer.
    void alertAll();

    void suspend(bool suspended);
    bool isSuspended() const;

    /// The service is ending: nobody is called again.
    void close();
    bool isClosed() const;

private:
    struct Entry {
        TMemProxyBasic* observer;
        TMemProxyBasic* target;

        bool operator==(const Entry&) const = default;
    };
    using Entries = std::multimap<ObserverKey, Entry>;

    void alert(const std::vector<ObserverKey>& keys);
    void postDelivery();
    void deliver(ObserverKey key);
    void deliverWaiting();
    std::vector<Entry> entries(ObserverKey key) const;
    /// Removes the entry from both indexes. Called with the mutex held.
    Entries::iterator unlist(Entries::iterator entry);

    mutable std::mutex m_mutex;
    Entries m_entries;
    /// The keys of each observer's entries, as observer and as stand-in, so that forgetting one does not
    /// look at all the others. A key is there once per entry.
    std::unordered_map<const TMemProxyBasic*, std::vector<ObserverKey>> m_keysOf;
    std::set<ObserverKey> m_waiting;
    bool m_deliveryPosted = false;
    int m_suspensions = 0;
    bool m_closed = false;
};
