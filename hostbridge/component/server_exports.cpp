#include "hostbridge/component/component.h"
#include "hostbridge/component/editor_page.h"
#include "hostbridge/identity.h"
#include "platform/com/server.h"
#include "platform/system/module_folder.h"
#include "platform/system/system_registry.h"

namespace {

std::atomic<int> serverLocks;

/// Asks a new object for an interface and drops its first reference, so that a refusal destroys it.
template <class Object>
HRESULT handOver(Object* object, const GUID& iid, void** out)
{
    if (!object)
        return E_OUTOFMEMORY;
    return ComPtr<IUnknown>::adopt(object->inner())->QueryInterface(iid, out);
}

template <class Object>
class ClassFactory final : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override
    {
        storeIfWanted(out, nullptr);
        // Any other interface would count its references on the outer object, and none would hold the new
        // one.
        if (outer && iid != IUnknown::Iid)
            return E_NOINTERFACE;
        return handOver(new (std::nothrow) Object(outer), iid, out);
    }

    HRESULT LockServer(bool lock) override
    {
        serverLocks += lock ? 1 : -1;
        return S_OK;
    }
};

using CompIVDInitialiseFactory = ClassFactory<CompIVDInitialise>;
using CompIPropertyPageFactory = ClassFactory<CompIPropertyPage>;

QString pluginKey()
{
    return QString(PluginRegistry::Key) + '\\' + StringFromCLSID(ComponentClassId);
}

bool registerClass(const GUID& classId, const QString& description, const QString& threadingModel)
{
    Registry classes(RegistryRoot::Classes);
    return classes.setValue(classKey(classId), {}, description)
           && classes.setValue(serverKey(classId), {}, GetModuleFileName())
           && classes.setValue(serverKey(classId), "ThreadingModel", threadingModel);
}

bool registerPlugin()
{
    Registry machine(RegistryRoot::LocalMachine);
    return machine.setValue(pluginKey(), PluginRegistry::TypeValue, PluginRegistry::EditorType)
           && machine.setValue(pluginKey(), PluginRegistry::NameValue, QString(ProductTitle));
}

} // namespace

HRESULT DllGetClassObject(const GUID& classId, const GUID& iid, void** out)
{
    storeIfWanted(out, nullptr);
    if (classId == ComponentClassId)
        return handOver(new (std::nothrow) CompIVDInitialiseFactory, iid, out);
    if (classId == PageClassId)
        return handOver(new (std::nothrow) CompIPropertyPageFactory, iid, out);
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow()
{
    return LiveObject::anyAlive() || serverLocks != 0 ? S_FALSE : S_OK;
}

HRESULT DllRegisterServer()
{
    const QString title = ProductTitle;
    const bool registered = registerClass(ComponentClassId, title + " Editor", "Both")
                            && registerClass(PageClassId, "Property Page for " + title, "Apartment")
                            && registerPlugin();
    return registered ? S_OK : SELFREG_E_CLASS;
}

HRESULT DllUnregisterServer()
{
    Registry classes(RegistryRoot::Classes);
    const bool removed = Registry(RegistryRoot::LocalMachine).deleteKey(pluginKey())
                         && classes.deleteKey(classKey(ComponentClassId))
                         && classes.deleteKey(classKey(PageClassId));
    return removed ? S_OK : SELFREG_E_CLASS;
}
