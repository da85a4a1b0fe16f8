#pragma once

#include "platform/memapi/mem_api.h"
#include "platform/memapi/observers.h"

#include <QPointer>

#include <atomic>
#include <thread>

/// What every parameter memory has in common: observers, locks, signal wiring and what it was handed by the
/// host bridge. An operation that a memory need not offer has a neutral answer here.
///
/// A service derives from ComObject<StdIMemAPI>, calls initialize() first and terminate() last.
class VARUK_EXPORT StdIMemAPI : public IMemAPI {
public:
    using InterfaceLock = std::lock_guard<std::recursive_mutex>;

    /// Held on every way into the memory. It comes after the memory lock.
    std::recursive_mutex& interfaceMutex() { return m_interfaceMutex; }
    ObserverTable& observers() { return *m_observers; }

    HRESULT initialize() override;
    /// Ends the alerts, cuts the proxies loose and deletes the Qt-side object (later, off the GUI thread).
    HRESULT terminate() override;

    HRESULT MAPI_stringList(int tableId, QStringList* list) override;
    HRESULT MAPI_forceRecursiveUpdate(QObject* root) override;
    bool MAPI_ignoreIntermediateChanges() override { return m_ignoreIntermediateChanges; }
    HRESULT MAPI_setIgnoreIntermediateChanges(bool ignore) override;
    HRESULT MAPI_closingDown(bool closing) override;
    QObject* MAPI_qself() override { return m_qself; }
    bool MAPI_online() override { return m_online; }
    HRESULT MAPI_setOnline(bool online) override;
    HRESULT MAPI_registerObserver(TMemProxyBasic* observer, ObserverKey key,
                                  TMemProxyBasic* standIn) override;
    HRESULT MAPI_unregisterObserver(TMemProxyBasic* observer, ObserverKey key) override;
    TMemProxyBasic* MAPI_findObserver(ObserverKey key) override { return m_observers->find(key); }
    /// E_UNEXPECTED for releasing a lock that the thread does not hold.
    HRESULT MAPI_lock(bool lock) override;
    HRESULT MAPI_tryLock() override;
    HRESULT MAPI_suspendNotifications(bool suspend) override;
    bool MAPI_suspended() override { return m_observers->isSuspended(); }
    int MAPI_blocked() override { return MAPI_suspended() ? 1 : 0; }
    HRESULT MAPI_setWorkspace(QMdiArea* workspace) override;
    QMdiArea* MAPI_workspace(HRESULT* error) override;
    IClientServices* MAPI_cs() override { return m_clientServices; }
    IPrefsQuery* MAPI_prefs() override { return m_prefs; }
    QTimer* MAPI_blinkingTimer(bool* phase, HRESULT* error) override;
    HRESULT MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) override;
    HRESULT MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect) override;

    // No memory here keeps an undo history, remote-controls windows, or has meters or a time code.
    HRESULT MAPI_translateErrorCode(HRESULT, QString*) override { return E_NOTIMPL; }
    HRESULT MAPI_associateEditor(QWidget*, int) override { return E_NOTIMPL; }
    QWidget* MAPI_getAssociatedEditor(int) override { return nullptr; }
    HRESULT MAPI_registerWindowControl(const char*, COMMAND_DESC*, int) override { return E_NOTIMPL; }
    HRESULT MAPI_sendWindowControl(const char*, int) override { return E_NOTIMPL; }
    HRESULT MAPI_performUndoRedo(bool) override { return E_NOTIMPL; }
    HRESULT MAPI_save4undo(TMemProxy*) override { return E_NOTIMPL; }
    HRESULT MAPI_pushUndoObject(QObject*) override { return E_NOTIMPL; }
    HRESULT MAPI_flushUndoBuffers() override { return E_NOTIMPL; }
    HRESULT MAPI_serviceFrequentTasks() override { return S_OK; }
    HRESULT MAPI_getVN306FromInpatch(int, int*) override { return E_NOTIMPL; }
    HRESULT MAPI_setVN306FromInpatch(int, int) override { return E_NOTIMPL; }
    HRESULT MAPI_reqMeterData(int) override { return E_NOTIMPL; }
    const std::uint8_t* MAPI_meterTable(int) override { return nullptr; }
    HRESULT MAPI_reqTimeCodeCounter(bool) override { return E_NOTIMPL; }
    QObject* MAPI_fsNotifier() override { return nullptr; }

protected:
    StdIMemAPI();
    ~StdIMemAPI() override;

    /// Takes over the Qt-side object, which must live on the GUI thread.
    void setQself(QObject* object) { m_qself = object; }
    void setPrefs(IPrefsQuery* prefs) { m_prefs = prefs; }
    void setClientServices(IClientServices* services) { m_clientServices = services; }
    /// Gives MAPI_stringList a table.
    void setStringTable(int tableId, const QStringList& entries);

private:
    HRESULT wire(QObject* sender, const char* signal, QObject* receiver, const char* slot, bool connect);
    void memoryLockTaken();

    std::recursive_mutex m_interfaceMutex;
    std::recursive_mutex m_memoryLock;
    std::atomic<std::thread::id> m_memoryLockOwner;
    int m_memoryLockDepth = 0;

    const std::shared_ptr<ObserverTable> m_observers;
    std::map<int, QStringList> m_stringTables;
    std::atomic<QObject*> m_qself = nullptr;
    std::atomic<IPrefsQuery*> m_prefs = nullptr;
    std::atomic<IClientServices*> m_clientServices = nullptr;
    QPointer<QObject> m_workspace;
    QTimer* m_blinkTimer = nullptr;
    const std::shared_ptr<bool> m_blinkPhase = std::make_shared<bool>(false);

    std::atomic<bool> m_closing = false;
    std::atomic<bool> m_online = true;
    std::atomic<bool> m_ignoreIntermediateChanges = false;
};
