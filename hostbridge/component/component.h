#pragma once

#include "hostbridge/add_ons.h"
#include "hostbridge/component/host_services.h"
#include "hostbridge/component/live_object.h"
#include "hostbridge/component/marshalling.h"
#include "hostbridge/midi/event_filter.h"
#include "hostbridge/storage/editor_preferences.h"
#include "hostbridge/storage/persist_stream.h"

#include <QSize>

class CUserInterfaceServer;

/// The object that the host creates, and the owner of everything in the editor: memory service, port pairs,
/// add-ons, preferences and windows. The host may call it on any thread. After the last release it takes
/// itself apart on the GUI thread.
class CompIVDInitialise final : public ComObject<IVDInitialise> {
public:
    explicit CompIVDInitialise(IUnknown* outer);

    HRESULT Initialise(IUnknown* host, IVDEventOutput* output, void* reserved, void* reserved2,
                       std::uint32_t* flags) override;
    HRESULT Uninitialise() override;

    /// Null until the first Initialise().
    IMemAPI* memory() const { return m_memory; }
    /// Null while the component is not initialised.
    ComPtr<IUnknown> host() const;
    /// Null if there is no such pair.
    std::shared_ptr<TInputOutput> portPair(int index) const;
    std::span<TAddOnDescriptor> addOns() { return m_addOns; }
    IPrefsQuery& preferences() { return m_preferences; }
    CUserInterfaceServer* server() const { return m_server.get(); }

    /// For those who hold no reference. It expires on the GUI thread, when disposal starts.
    std::weak_ptr<CompIVDInitialise> link() const { return m_link; }

    QSize pageSize() const { return m_pageSize; }
    void setPageSize(const QSize& size) { m_pageSize = size; }

    /// Fills the attached menu bar from the add-ons' commands. GUI thread.
    void buildMenus();
    /// Tells the add-ons and the service of a UiEvent. GUI thread.
    void notify(int event);

    /// The pairs list the host's ports again, and are silent until they are connected.
    void enumeratePorts();
    /// The same, but they keep their ports or get them back. False if there are no pairs.
    bool reconnectPorts();

private:
    using PortPairs = std::vector<std::shared_ptr<TInputOutput>>;

    ~CompIVDInitialise() override;
    void* findInterface(const GUID& iid) override;
    void finalRelease() override;

    void adviseAt(const ComPtr<IUnknown>& host);
    HRESULT bindMemory();
    void attachPortPairs(IUnknown* host, IVDEventOutput* output);
    void detachPortPairs();
    PortPairs portPairs() const;
    void initialiseAddOns();

    void postDisposal();
    void doReleaseSelf();
    void dispose();
    void doDiposeSelfAndFramework(int guiPriority);

    LiveObject m_live;
    std::shared_ptr<CompIVDInitialise> m_link{this, [](const void*) {}};
    std::atomic<bool> m_released = false;
    TSimpleMarshaller m_disposal;
    std::atomic<QSize> m_pageSize = QSize(996, 716);

    /// The component lock: held while it is initialised or uninitialised, lists ports or tells the add-ons.
    std::recursive_mutex m_lock;
    EditorIPrefsQuery m_preferences{this};
    std::unique_ptr<CUserInterfaceServer> m_server;
    std::vector<TAddOnDescriptor> m_addOns;
    bool m_addOnsInitialised = false;
    ComPtr<IUnknown> m_memoryFactory;
    /// With one reference, which disposal releases.
    std::atomic<IMemAPI*> m_memory = nullptr;
    std::uint32_t m_adviseCookie = 0; ///< under the lock

    /// The service asks for these two under its own locks, which come after the component lock.
    mutable std::mutex m_hostMutex;
    ComPtr<IUnknown> m_host;
    PortPairs m_portPairs;

    CompIVDNotificationSink m_notificationSink{*this};
    CompISpecifyPropertyPages m_propertyPages{*this};
    CompIVDEventFilter m_eventFilter{unknown()};
    CompIPersistStream m_persistStream{*this};
    CompIVDServices m_services{*this};
};
