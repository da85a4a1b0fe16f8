/*
 * Implements the part of a memory service that does not depend on how values are stored. Observer
 * calls go to a shared ObserverTable, and signal wiring goes through the Qt-side object in
 * m_qself. Two recursive mutexes have separate jobs: callers take and release m_memoryLock through
 * MAPI_lock(), while m_interfaceMutex is held here only within a call, around the string tables
 * and the wiring. After terminate() m_qself is null, so wiring answers E_POINTER.
 */
#include "platform/memapi/std_mem_api.h"

#include "platform/appserver/gui_thread.h"
#include "platform/memapi/mem_proxy.h"
#include "platform/system/slips.h"

#include <QMdiArea>
#include <QTimer>

namespace {

// The phase flips every 400 ms, so a full blink lasts 800 ms.
constexpr std::chrono::milliseconds HalfBlinkPeriod(400);

void deleteOnGuiThread(QObject* object)
{
    if (object)
        runOnGuiThread(object, [object] { delete object; });
}

} // namespace

StdIMemAPI::StdIMemAPI()
    : m_observers(std::make_shared<ObserverTable>())
{
}

StdIMemAPI::~StdIMemAPI()
{
    // A MemoryLock holds no reference, so it must not outlive the service.
    VARUK_ENSURE(m_memoryLockOwner.load() == std::thread::id());
    StdIMemAPI::terminate();
}

HRESULT StdIMemAPI::initialize()
{
    return m_observers->isClosed() ? E_UNEXPECTED : S_OK;
}

HRESULT StdIMemAPI::terminate()
{
    m_closing = true;
    m_observers->close();
    // Both pointers are swapped for null, so a second run, such as the destructor's after an
    // explicit call, deletes neither object twice.
    deleteOnGuiThread(std::exchange(m_blinkTimer, nullptr));
    deleteOnGuiThread(m_qself.exchange(nullptr));
    return S_OK;
}

void StdIMemAPI::setStringTable(int tableId, const QStringList& entries)
{
    const InterfaceLock lock(m_interfaceMutex);
    m_stringTables[tableId] = entries;
}

HRESULT StdIMemAPI::MAPI_stringList(int tableId, QStringList* list)
{
    const InterfaceLock lock(m_interfaceMutex);
    const auto table = m_stringTables.find(tableId);
    const bool found = table != m_stringTables.end();
    storeIfWanted(list, found ? table->second : QStringList());
    return found ? S_OK : E_INVALIDARG;
}

HRESULT StdIMemAPI::MAPI_forceRecursiveUpdate(QObject* root)
{
    if (!root)
        return E_POINTER;
    const QObjectList tree = root->findChildren<QObject*>() << root;
    // What a refresh signals may delete other parts of the tree.
    for (const QPointer<QObject>& object : std::vector<QPointer<QObject>>(tree.begin(), tree.end())) {
        // An object deleted meanwhile reads as null here and is passed over like one that is no
        // proxy. AlwaysEmit makes CSimpleNotifier signal even an unchanged value.
        if (auto* proxy = dynamic_cast<TMemProxy*>(object.data()); proxy && proxy->memAPIReady())
            proxy->process(nullptr, ProxyOperation::Refresh, AlwaysEmit);
    }
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_setIgnoreIntermediateChanges(bool ignore)
{
    m_ignoreIntermediateChanges = ignore;
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_closingDown(bool closing)
{
    if (closing)
        m_closing = true;
    // Passing false only asks, since nothing clears the flag: E_FAIL before closing has begun,
    // S_OK from then on.
    return m_closing ? S_OK : E_FAIL;
}

HRESULT StdIMemAPI::MAPI_setOnline(bool online)
{
    m_online = online;
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_registerObserver(TMemProxyBasic* observer, ObserverKey key, TMemProxyBasic* standIn)
{
    if (!observer)
        return E_POINTER;
    m_observers->add(*observer, key, standIn);
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_unregisterObserver(TMemProxyBasic* observer, ObserverKey key)
{
    return observer && m_observers->remove(*observer, key) ? S_OK : E_INVALIDARG;
}

HRESULT StdIMemAPI::MAPI_lock(bool lock)
{
    if (lock) {
        m_memoryLock.lock();
        memoryLockTaken();
        return S_OK;
    }
    // Unlocking a recursive mutex from a thread that does not own it is undefined, so the owner is
    // checked first.
    if (m_memoryLockOwner != std::this_thread::get_id())
        return E_UNEXPECTED;
    // Depth and owner change while the mutex is still held; after the unlock, clearing the owner
    // could wipe out the next holder's id. Locked twice, the first release takes the depth from 2
    // to 1 and keeps the owner, the second reaches 0 and clears it.
    if (--m_memoryLockDepth == 0)
        m_memoryLockOwner = std::thread::id();
    m_memoryLock.unlock();
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_tryLock()
{
    if (!m_memoryLock.try_lock())
        return E_FAIL;
    memoryLockTaken();
    return S_OK;
}

void StdIMemAPI::memoryLockTaken()
{
    m_memoryLockOwner = std::this_thread::get_id();
    ++m_memoryLockDepth;
}

HRESULT StdIMemAPI::MAPI_suspendNotifications(bool suspend)
{
    m_observers->suspend(suspend);
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_setWorkspace(QMdiArea* workspace)
{
    m_workspace = workspace;
    return S_OK;
}

QMdiArea* StdIMemAPI::MAPI_workspace(HRESULT* error)
{
    storeIfWanted(error, S_OK);
    return qobject_cast<QMdiArea*>(m_workspace);
}

QTimer* StdIMemAPI::MAPI_blinkingTimer(bool* phase, HRESULT* error)
{
    // Made on first use, so that an editor in which nothing blinks never wakes for it.
    if (!m_blinkTimer) {
        m_blinkTimer = new QTimer;
        // The callback shares ownership of the phase instead of capturing the service, because a
        // timer deleted later on the GUI thread may outlive it.
        m_blinkTimer->callOnTimeout([lit = m_blinkPhase] { *lit = !*lit; });
        m_blinkTimer->start(HalfBlinkPeriod);
    }
    storeIfWanted(phase, *m_blinkPhase);
    storeIfWanted(error, S_OK);
    return m_blinkTimer;
}

HRESULT StdIMemAPI::MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect)
{
    return wire(m_qself, signal, receiver, slot, connect);
}

HRESULT StdIMemAPI::MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect)
{
    return wire(sender, signal, m_qself, slot, connect);
}

HRESULT StdIMemAPI::wire(QObject* sender, const char* signal, QObject* receiver, const char* slot,
                         bool connect)
{
    if (!sender || !receiver)
        return E_POINTER;
    const InterfaceLock lock(m_interfaceMutex);
    // Disconnecting first keeps a repeated request from making the slot run twice per signal. A
    // plain disconnect ends here with S_OK, even if nothing was connected.
    QObject::disconnect(sender, signal, receiver, slot);
    return !connect || QObject::connect(sender, signal, receiver, slot, Qt::DirectConnection) ? S_OK : E_FAIL;
}
