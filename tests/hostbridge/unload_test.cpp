// A host without an application object: the editor brings its own, and only once that has ended may the
// library be unloaded. This takes a program of its own.

#include "hostbridge/identity.h"
#include "platform/com/server.h"
#include "tests/hostbridge/bridge_rig.h"
#include "tests/support/sandbox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

template <class Interface>
ComPtr<Interface> make(decltype(&DllGetClassObject) getClassObject, const GUID& classId)
{
    ComPtr<IClassFactory> factory;
    ComPtr<Interface> object;
    if (SUCCEEDED(getClassObject(classId, IClassFactory::Iid, factory.outUntyped())))
        factory->CreateInstance(nullptr, Interface::Iid, object.outUntyped());
    return object;
}

TEST(Unloading, IsAllowedOnlyAfterTheLastObjectAndTheApplicationAreGone)
{
    const Sandbox sandbox;
    BridgeRig rig;
    void* library = dlopen(qPrintable(rig.installation.filePath("rq_kzq21_genericeditor.so")), RTLD_NOW);
    ASSERT_TRUE(library) << dlerror();
    const auto getClassObject =
        reinterpret_cast<decltype(&DllGetClassObject)>(dlsym(library, "DllGetClassObject"));
    const auto canUnloadNow = reinterpret_cast<decltype(&DllCanUnloadNow)>(dlsym(library, "DllCanUnloadNow"));

    ComPtr<IClassFactory> factory;
    EXPECT_EQ(getClassObject(GUID(), IClassFactory::Iid, factory.outUntyped()), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(getClassObject(PageClassId, IClassFactory::Iid, factory.outUntyped()), S_OK);
    factory->LockServer(true);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    factory->LockServer(false);
    factory.reset();
    EXPECT_EQ(canUnloadNow(), S_OK);

    rig.component = make<IVDInitialise>(getClassObject, ComponentClassId);
    rig.page = make<IPropertyPage>(getClassObject, PageClassId);
    rig.host = makeCom<HostObject>(PortDrivers{rig.ports});
    ASSERT_EQ(rig.initialise(), S_OK);
    for (const int showing : {1, 2}) {
        rig.activate(nullptr);
        rig.show();
        ASSERT_TRUE(eventually([&] { return rig.log.reopenings == showing; }));
        EXPECT_FALSE(rig.save().empty());
        rig.page->Deactivate();
    }
    EXPECT_EQ(canUnloadNow(), S_FALSE);

    rig.release();
    rig.host.reset();
    ASSERT_TRUE(eventually([&] { return canUnloadNow() == S_OK && !QCoreApplication::instance(); }));
    EXPECT_EQ(rig.log.liveAddOns, 0);
    EXPECT_EQ(rig.log.liveEditors, 0);
    EXPECT_EQ(dlclose(library), 0);
}

} // namespace
