/*
 * Checks what the component promises a host apart from its windows: COM identity and aggregation,
 * answers before Initialise, saving and loading of projects, the search for add-ons, and
 * registration. The fixture tests go through create() and then initialise() or start(), and some
 * stay before that step to see what is refused there. The last two tests need no component: they
 * call the library's functions directly, on a temporary installation and on the registry.
 */
#include "host/class_loader.h"
#include "hostbridge/add_ons.h"
#include "hostbridge/identity.h"
#include "hostbridge/storage/persist_stream.h"
#include "interfaces/preferences.h"
#include "platform/com/server.h"
#include "platform/memapi/mem_api.h"
#include "platform/system/system_registry.h"
#include "platform/utilities/host_document.h"
#include "tests/hostbridge/page_fixture.h"

#include <QUrl>

namespace {

using Component = PageFixture;

// Whatever interface is asked for, asking the result for IUnknown has to give the same pointer
// again, which is how COM tells whether two interfaces belong to one object.
TEST_F(Component, IsOneObjectWithAllItsInterfaces)
{
    create();
    for (const GUID& iid : {IVDInitialise::Iid, IVDServices::Iid, IVDEventFilter::Iid, IPersistStream::Iid,
                            IVDNotificationSink::Iid, ISpecifyPropertyPages::Iid}) {
        ComPtr<IUnknown> part;
        ASSERT_EQ(component->QueryInterface(iid, part.outUntyped()), S_OK);
        EXPECT_EQ(queryInterface<IUnknown>(part.get()).get(), component.get());
    }
    EXPECT_FALSE(queryInterface<IPersist>(component.get()));

    // The refused call leaves the flags as they came. The accepted one turns 0x7F into 0x40, so
    // the six low bits come back cleared.
    std::uint32_t flags = 0x7F;
    EXPECT_EQ(component->Initialise(nullptr, host.get(), nullptr, nullptr, &flags), E_INVALIDARG);
    EXPECT_EQ(flags, 0x7FU);
    EXPECT_EQ(component->Initialise(host->unknown(), host.get(), nullptr, nullptr, &flags), S_OK);
    EXPECT_EQ(flags, 0x40U);
}

TEST_F(Component, CanBeAggregatedAndIsNotLeftBehindByARefusedInterface)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(ComponentClassId, IClassFactory::Iid, factory.outUntyped()), S_OK);
    const auto outer = makeCom<MemoryStream>();
    ComPtr<IUnknown> inner;
    // The first request fails because the component has no IStream, the second because an
    // aggregated object may be asked for nothing but IUnknown at its creation. After both, no
    // add-on may be left alive.
    EXPECT_EQ(factory->CreateInstance(nullptr, IStream::Iid, inner.outUntyped()), E_NOINTERFACE);
    EXPECT_EQ(factory->CreateInstance(outer.get(), IVDInitialise::Iid, inner.outUntyped()), E_NOINTERFACE);
    EXPECT_EQ(log.liveAddOns, 0);

    ASSERT_EQ(factory->CreateInstance(outer.get(), IUnknown::Iid, inner.outUntyped()), S_OK);
    // The component has no IStream of its own, so getting the outer stream back proves that its
    // parts pass queries on to the outer object.
    const auto part = queryInterface<IVDServices>(inner.get());
    EXPECT_EQ(queryInterface<IStream>(part.get()).get(), outer.get());
}

TEST_F(Component, AnswersBeforeItHasAService)
{
    create();
    const auto hostServices = queryInterface<IVDServices>(component.get());
    // Filled with nines so that an output the call leaves unwritten is noticed; the expected
    // values are 1, 0, 0, 0.
    int numbers[4] = {9, 9, 9, 9};
    OLECHAR* text = nullptr;
    EXPECT_EQ(hostServices->GetRecallFeatures(&numbers[0], &text, &numbers[1], &numbers[2], &numbers[3]),
              S_OK);
    EXPECT_EQ(takeOLEString(text), "All;Current");
    EXPECT_EQ(std::to_array(numbers), (std::array{1, 0, 0, 0}));
    EXPECT_EQ(hostServices->BeginRecall(true, nullptr, 0), E_UNEXPECTED);
    EXPECT_EQ(hostServices->CancelRecall(), E_ABORT);
    hostServices->GetStatusImages(nullptr, &text);
    EXPECT_EQ(QUrl(takeOLEString(text)).toLocalFile(), installation.filePath("image_on.png"));

    // Without a service Save, IsDirty and Load fail on this thread. From a worker an early Load is
    // accepted instead, as the next test expects.
    const auto persistence = queryInterface<IPersistStream>(component.get());
    EXPECT_EQ(persistence->Save(makeCom<MemoryStream>().get(), true), E_FAIL);
    EXPECT_EQ(persistence->IsDirty(), E_FAIL);
    EXPECT_EQ(load({}), E_FAIL);
}

TEST_F(Component, LoadThatAWorkerAsksForTooEarlyIsMadeUpFor)
{
    start();
    memory().MAPI_prefs()->PQ_setValue(PrefKey::DeviceNumber, 7);
    const Bytes project = save();
    release();
    create();

    // get() waits for the worker, so the load is over before initialise() starts. Its S_OK
    // promises no more than that the data was accepted; the 7 is looked for after initialise() and
    // deliverEvents().
    EXPECT_EQ(std::async(std::launch::async, [&] { return load(project); }).get(), S_OK);
    initialise();
    deliverEvents();

    EXPECT_EQ(memory().MAPI_prefs()->PQ_value(PrefKey::DeviceNumber), 7);
}

TEST_F(Component, FallbackRecordRoundTripsAndReportsEveryFailure)
{
    start();
    IPrefsQuery& preferences = *memory().MAPI_prefs();
    preferences.PQ_setValue(PrefKey::DeviceNumber, 7);
    dynamic_cast<NS_Utilities::TDocuSaveLoad&>(*memory().MAPI_qself()).setModified(true);
    const auto persistence = queryInterface<IPersistStream>(component.get());

    // Two bytes cannot hold even the four-byte length, and a hundred are too few for the whole
    // record. A failed save has to leave the document dirty, or the change would pass for saved.
    for (const std::size_t capacity : {2, 100})
        EXPECT_TRUE(FAILED(saveFallbackRecord(memory(), *makeCom<MemoryStream>(Bytes(), capacity), true)));
    EXPECT_EQ(persistence->IsDirty(), S_OK);

    const auto stream = makeCom<MemoryStream>();
    ASSERT_EQ(saveFallbackRecord(memory(), *stream, true), S_OK);
    EXPECT_EQ(persistence->IsDirty(), E_FAIL);
    // The record opens with its length in big-endian order, without the four bytes of the length
    // itself: a stream of 260 bytes begins with 00 00 01 00.
    EXPECT_EQ(BigEndianToInt(ByteView(stream->bytes()).first(4)), std::ssize(stream->bytes()) - 4);

    preferences.PQ_setValue(PrefKey::DeviceNumber, 3);
    // The length claims far more than the one byte that follows. Such a record is refused before
    // it changes anything, so the 3 set above stays.
    EXPECT_TRUE(
        FAILED(loadFallbackRecord(memory(), *makeCom<MemoryStream>(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1}))));
    EXPECT_EQ(preferences.PQ_value(PrefKey::DeviceNumber), 3);
    EXPECT_EQ(loadFallbackRecord(memory(), *stream), S_OK);
    EXPECT_EQ(preferences.PQ_value(PrefKey::DeviceNumber), 7);
}

TEST(AddOns, OnlyLibrariesWithTheFactoryAreTakenAndABrokenOneStopsNothing)
{
    const TestAddOnInstallation installation;
    installation.write("a_broken.so", "not a library");
    QFile::link(TEST_ADD_ON_FILE, installation.filePath("SECOND.DLL"));
    QFile::link(TEST_ADD_ON_FILE, installation.filePath("third.so.old"));

    // The two expected are test_addon.so, which the installation links, and SECOND.DLL, whose
    // capitals do not matter. The text file cannot be loaded, and third.so.old has the wrong
    // ending.
    const auto addOns = discoverAddOns(installation.path());

    ASSERT_EQ(addOns.size(), 2U);
    EXPECT_EQ(addOns[0].folder.path(), installation.path());
}

TEST(Registration, WritesTheKeysThatAHostLooksForAndRemovesThemOnce)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    Registry classes(RegistryRoot::Classes);
    Registry machine(RegistryRoot::LocalMachine);
    const QString plugin = R"(Software\Halvex\QV2\Plugins\)" + StringFromCLSID(ComponentClassId);
    EXPECT_EQ(machine.value(plugin, "QV2_KEY_TYPE").toInt(), 10818);
    EXPECT_EQ(machine.value(plugin, "QV2_KEY_PLUGIN_NAME"), "VARUK RQ6/7/8 (Multi)");
    EXPECT_EQ(classes.value(classKey(ComponentClassId)), "VARUK RQ6/7/8 (Multi) Editor");
    EXPECT_EQ(classes.value(serverKey(ComponentClassId), "ThreadingModel"), "Both");
    EXPECT_EQ(classes.value(serverKey(PageClassId), "ThreadingModel"), "Apartment");

    EXPECT_EQ(DllUnregisterServer(), S_OK);
    // Joined, the two lists are empty only if both are, so no key of the component or its page
    // remains. With nothing left to remove, the second call reports an error.
    EXPECT_EQ(classes.subkeys("CLSID") + machine.subkeys(PluginRegistry::Key), QStringList());
    EXPECT_EQ(DllUnregisterServer(), SELFREG_E_CLASS);
}

} // namespace
