/*
 * Makes the calls a host makes on the editor library, in the order create, initialise, activate,
 * show, save or load, release. The component, page and host object that create() makes are what
 * the later steps work on, so it comes first. release() may be repeated, which lets the destructor
 * call it after a test has done so.
 */
#include "tests/hostbridge/bridge_rig.h"

#include "host/class_loader.h"

#include <QDir>
#include <gtest/gtest.h>

TestAddOnInstallation::TestAddOnInstallation()
{
    for (const QString& name : QDir(path()).entryList({"*_addon.so"}))
        QFile::remove(filePath(name));
    QFile::link(TEST_ADD_ON_FILE, filePath("test_addon.so"));
}

BridgeRig::BridgeRig()
    : ports(std::make_shared<SoftwarePorts>("Synth", [this](ByteView) {
        ++sent;
        return std::vector<Bytes>();
    }))
{
}

BridgeRig::~BridgeRig()
{
    release();
}

void BridgeRig::create()
{
    component = createInstance<IVDInitialise>(findEditorClass());
    CAUUID pages;
    queryInterface<ISpecifyPropertyPages>(component.get())->GetPages(&pages);
    // The temporary lives to the end of the statement, so the first page's class ID is still
    // readable while createInstance runs.
    page = createInstance<IPropertyPage>(*TaskMemory<GUID>(pages.ids));
    host = makeCom<HostObject>(PortDrivers{ports});
}

HRESULT BridgeRig::initialise()
{
    std::uint32_t flags = HostBatchInfo::LiveMidi;
    return component->Initialise(host->unknown(), host.get(), nullptr, nullptr, &flags);
}

void BridgeRig::activate(WindowHandle window)
{
    IUnknown* object = component.get();
    page->SetObjects(1, &object);
    EXPECT_EQ(page->Activate(window, &Place, false), S_OK);
}

Bytes BridgeRig::save()
{
    const auto stream = makeCom<MemoryStream>();
    EXPECT_EQ(queryInterface<IPersistStream>(component.get())->Save(stream.get(), true), S_OK);
    return stream->bytes();
}

HRESULT BridgeRig::load(const Bytes& project)
{
    return queryInterface<IPersistStream>(component.get())->Load(makeCom<MemoryStream>(project).get());
}

void BridgeRig::release()
{
    // The page goes before Uninitialise. A test may already have reset the component, hence the
    // check.
    page.reset();
    if (component)
        component->Uninitialise();
    component.reset();
}
