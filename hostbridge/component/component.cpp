/*
 * Joins a host to the memory service, the user interface server and the add-ons. Initialise()
 * binds the service, makes a port pair for each of its transports, starts the add-ons once and
 * then advises the host's notification point; Uninitialise() undoes the host's part and keeps
 * service and add-ons for the next host. m_lock guards these steps as a whole, while m_hostMutex
 * is held briefly around m_host and m_portPairs. The last release leads through finalRelease() and
 * dispose() to a posted deletion, put off while dialogs or other work are still running.
 */
#include "hostbridge/component/component.h"

#include "hostbridge/midi/port_pair.h"
#include "hostbridge/ui/user_interface_server.h"
#include "interfaces/memory_service_factory.h"
#include "platform/appserver/gui_thread.h"
#include "platform/com/connection_point.h"
#include "platform/memapi/mem_api.h"
#include "platform/system/module_folder.h"
#include "platform/system/thread_priority.h"
#include "platform/utilities/utilities.h"

namespace {

// How long finalRelease() waits at most for a disposal that it has posted to the GUI thread.
constexpr std::chrono::milliseconds DisposalLimit(4000);

ComPtr<IConnectionPoint> notificationPoint(IUnknown* host)
{
    ComPtr<IConnectionPoint> point;
    if (const auto container = queryInterface<IConnectionPointContainer>(host))
        container->FindConnectionPoint(IVDNotificationSink::Iid, point.out());
    return point;
}

TInputOutput::Reader readerOf(IMemAPI& memory, int pair)
{
    // The reader refers to the service without holding it, so the pairs must be detached before
    // dispose() releases it.
    return [&memory, pair](ByteView message, bool systemExclusive, bool shortMessage) {
        return memory.MAPI_portMidiIn(pair, message.data(), static_cast<int>(message.size()), systemExclusive,
                                      shortMessage);
    };
}

template <class Interface>
void* offer(ComObject<Interface>& part, const GUID& iid)
{
    // The cast picks the base that the caller asked for. Once the pointer is a void*, its address
    // can no longer be adjusted.
    return iid == Interface::Iid ? static_cast<Interface*>(&part) : nullptr;
}

} // namespace

CompIVDInitialise::CompIVDInitialise(IUnknown* outer)
    : ComObject(outer)
    , m_server(std::make_unique<CUserInterfaceServer>(*this))
    , m_addOns(discoverAddOns(GetModuleFolder()))
    , m_memoryFactory(ComPtr<IUnknown>::adopt(MemAPI_Factory()))
{
}

CompIVDInitialise::~CompIVDInitialise() = default;

void* CompIVDInitialise::findInterface(const GUID& iid)
{
    for (void* found :
         {ComObject::findInterface(iid), offer(m_services, iid), offer(m_eventFilter, iid),
          offer(m_persistStream, iid), offer(m_notificationSink, iid), offer(m_propertyPages, iid)}) {
        if (found)
            return found;
    }
    return nullptr;
}

HRESULT CompIVDInitialise::Initialise(IUnknown* host, IVDEventOutput* output, void*, void*,
                                      std::uint32_t* flags)
{
    if (!host || !flags)
        return E_INVALIDARG;
    *flags &= HostBatchInfo::LiveMidi;

    // Keeps the host alive up to adviseAt(), which runs after the lock is gone and compares
    // against this same object.
    const ComPtr<IUnknown> held(host);
    HRESULT result = S_OK;
    {
        const std::lock_guard lock(m_lock);
        // A second Initialise() first lets the earlier host go. Uninitialise() takes m_lock again
        // on this thread, so the lock must be a recursive one.
        if (m_host)
            Uninitialise();
        {
            const std::lock_guard hostLock(m_hostMutex);
            m_host = held;
        }

        result = bindMemory();
        if (SUCCEEDED(result)) {
            attachPortPairs(host, output);
            // The first pairs are connected when the add-ons start, which they do only once.
            if (m_addOnsInitialised)
                memory()->MAPI_readSettings();
            initialiseAddOns();
        }
    }
    adviseAt(held);
    return result;
}

// Without the lock: the host may call the sink, and so the component, from another thread before Advise
// returns.
void CompIVDInitialise::adviseAt(const ComPtr<IUnknown>& host)
{
    const auto point = notificationPoint(host.get());
    std::uint32_t cookie = 0;
    if (!point || FAILED(point->Advise(unknown(), &cookie)) || cookie == 0)
        return;
    bool kept = false;
    {
        const std::lock_guard lock(m_lock);
        // Unless the host has been let go, or advised again, in the meantime.
        kept = this->host().get() == host.get() && m_adviseCookie == 0;
        if (kept)
            m_adviseCookie = cookie;
    }
    // A cookie that was not kept is given back at once, as Uninitialise() would not know of it.
    if (!kept)
        point->Unadvise(cookie);
}

HRESULT CompIVDInitialise::Uninitialise()
{
    const std::lock_guard lock(m_lock);
    // Declared before hostLock and so destroyed after it: if this is the last reference, the host
    // goes without m_hostMutex being held.
    const ComPtr<IUnknown> oldHost = host();
    // Zeroed before Unadvise(), so that a nested call does not give the same cookie back twice.
    if (const std::uint32_t cookie = std::exchange(m_adviseCookie, 0)) {
        if (const auto point = notificationPoint(oldHost.get()))
            point->Unadvise(cookie);
    }
    detachPortPairs();

    const std::lock_guard hostLock(m_hostMutex);
    m_host.reset();
    return S_OK;
}

ComPtr<IUnknown> CompIVDInitialise::host() const
{
    const std::lock_guard lock(m_hostMutex);
    return m_host;
}

HRESULT CompIVDInitialise::bindMemory()
{
    // The service outlives a change of host; m_memory owns one reference until dispose().
    if (memory())
        return S_OK;
    if (!m_memoryFactory)
        return E_UNEXPECTED;
    ComPtr<IMemAPI> service;
    const HRESULT result = m_memoryFactory->QueryInterface(IMemAPI::Iid, service.outUntyped());
    m_memory = service.detach();
    return result;
}

void CompIVDInitialise::attachPortPairs(IUnknown* host, IVDEventOutput* output)
{
    std::vector<TInputOutput*> receivers;
    for (int index = 0; index < memory()->MAPI_transportCount(); ++index) {
        // One index names the transport, the reader's pair and the place in m_portPairs. They
        // agree because the list is empty when a host is attached.
        const auto pair =
            std::make_shared<TInputOutput>(unknown(), host, output, index, readerOf(*memory(), index));
        {
            const std::lock_guard lock(m_hostMutex);
            m_portPairs.push_back(pair);
        }
        memory()->MAPI_setTransport(pair.get(), &m_preferences, index, server());
        receivers.push_back(pair.get());
    }
    // The filter gets bare pointers; m_portPairs keeps their objects alive.
    m_eventFilter.enable(*memory(), std::move(receivers));
}

void CompIVDInitialise::detachPortPairs()
{
    // Users go before owners: the filter and the transports drop their pointers before the pairs
    // are destroyed.
    m_eventFilter.disable();
    for (int index = 0; memory() && index < memory()->MAPI_transportCount(); ++index)
        memory()->MAPI_setTransport(nullptr, nullptr, index, nullptr);

    // The pairs call the host as they go, so they outlive the lock.
    PortPairs detached;
    const std::lock_guard lock(m_hostMutex);
    detached.swap(m_portPairs);
}

CompIVDInitialise::PortPairs CompIVDInitialise::portPairs() const
{
    const std::lock_guard lock(m_hostMutex);
    return m_portPairs;
}

std::shared_ptr<TInputOutput> CompIVDInitialise::portPair(int index) const
{
    const PortPairs pairs = portPairs();
    // With two pairs, 0 and 1 are found, while -1 and 2 give null. The shared pointer keeps the
    // pair alive even if it is detached meanwhile.
    return index >= 0 && index < std::ssize(pairs) ? pairs[index] : nullptr;
}

void CompIVDInitialise::enumeratePorts()
{
    const std::lock_guard lock(m_lock);
    const PortPairs pairs = portPairs();
    std::for_each(pairs.rbegin(), pairs.rend(), [](const auto& pair) { pair->enumerate(); });
}

bool CompIVDInitialise::reconnectPorts()
{
    const std::lock_guard lock(m_lock);
    const PortPairs pairs = portPairs();
    for (const auto& pair : pairs)
        pair->reconnect();
    return !pairs.empty();
}

void CompIVDInitialise::initialiseAddOns()
{
    // Set before the loop, so a nested call cannot start the add-ons twice.
    if (std::exchange(m_addOnsInitialised, true))
        return;
    for (const TAddOnDescriptor& descriptor : m_addOns)
        descriptor.addOn->Initialise(memory(), server());
}

void CompIVDInitialise::buildMenus()
{
    const std::lock_guard lock(m_lock);
    m_server->buildCommandMenus();
    m_server->buildWindowsMenu();
    notify(UiEvent::MenusBuilt);
}

void CompIVDInitialise::notify(int event)
{
    const std::lock_guard lock(m_lock);
    // The flag is set only after bindMemory() has succeeded, which the call on memory() below
    // relies on.
    if (!m_addOnsInitialised)
        return;
    for (const TAddOnDescriptor& descriptor : m_addOns)
        descriptor.addOn->Notify(event);
    memory()->MAPI_postUiEvent(event);
}

void CompIVDInitialise::finalRelease()
{
    // The host may take and drop a reference while its ports are disconnected.
    if (m_released.exchange(true))
        return;
    if (host())
        Uninitialise();
    if (memory())
        memory()->MAPI_closingDown(true);

    if (NS_Utilities::mainThreadRunning())
        return dispose();
    // A copy, since this object may be deleted while the thread waits. Copies must share their
    // state for markDone() to end the wait.
    const TSimpleMarshaller disposal = m_disposal;
    postDisposal();
    disposal.wait(DisposalLimit);
}

void CompIVDInitialise::postDisposal()
{
    postToGuiThread(nullptr, [this] { doReleaseSelf(); });
}

void CompIVDInitialise::doReleaseSelf()
{
    processEventsExceptUserInput();
    dispose();
}

void CompIVDInitialise::dispose()
{
    // Whatever runs an event loop further up the stack must get to its end first.
    if (m_server->cancelModalDialogs() || m_server->isBusy())
        return postDisposal();

    const int guiPriority = GetThreadPriority();
    // The raised priority lasts beyond this function; the old one travels with the posted call,
    // which restores it.
    SetThreadPriority(ThreadPriority::TimeCritical);
    {
        const std::lock_guard lock(m_lock);
        m_link.reset();
        m_server.reset();
        m_addOns.clear();
        // Taken out of m_memory before the release, so that nobody finds a pointer there to a
        // service already let go.
        if (IMemAPI* service = m_memory.exchange(nullptr))
            service->Release();
        m_memoryFactory.reset();
    }
    // Posted after the block has given up m_lock, which is destroyed with the object.
    postToGuiThread(nullptr, [this, guiPriority] { doDiposeSelfAndFramework(guiPriority); });
}

void CompIVDInitialise::doDiposeSelfAndFramework(int guiPriority)
{
    SetThreadPriority(guiPriority);
    // Copied because the member goes with the object. Marking comes after the deletion, so a
    // thread in finalRelease() that is still waiting goes on when nothing is left.
    const TSimpleMarshaller disposal = m_disposal;
    delete this;
    disposal.markDone();
}
