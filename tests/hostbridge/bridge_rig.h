#pragma once

#include "host/host_object.h"
#include "host/midi/software_ports.h"
#include "interfaces/client_services.h"
#include "platform/com/property_page.h"
#include "platform/com/stream.h"
#include "tests/hostbridge/test_add_on.h"
#include "tests/support/temporary_installation.h"

/// The built installation with the test add-on in place of the real ones.
class TestAddOnInstallation : public TemporaryInstallation {
public:
    TestAddOnInstallation();
};

/// The delivered library, loaded and driven step by step as a host does, with the real host object and the
/// real memory service. It makes no widget of its own, so each step may be taken on any thread.
class BridgeRig {
public:
    BridgeRig();
    /// Takes the steps that are still missing.
    ~BridgeRig();

    void create();
    HRESULT initialise();
    void activate(WindowHandle window);
    void show() { page->Show(SW_SHOW); }
    Bytes save();
    HRESULT load(const Bytes& project);
    void release();

    IClientServices& services() { return *log.services; }
    IMemAPI& memory() { return *log.memory; }

    static constexpr RECT Place{0, 0, 900, 600};

    TestAddOnInstallation installation;
    TestAddOnLog& log = testAddOnLog();
    /// How many messages have left through `ports`.
    std::atomic<int> sent = 0;
    std::shared_ptr<SoftwarePorts> ports;
    ComPtr<HostObject> host;
    ComPtr<IVDInitialise> component;
    ComPtr<IPropertyPage> page;
};
