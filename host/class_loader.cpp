/*
 * Finds the editor's class in the registry and makes objects from the library that is registered
 * for it. findEditorClass() looks for an entry that points to the library in the module folder,
 * and has that library register itself if there is none. createInstance() goes from the class id
 * to the library path and on to its class factory.
 */
#include "host/class_loader.h"

#include "interfaces/host_plugin.h"
#include "platform/com/server.h"
#include "platform/system/module_folder.h"
#include "platform/system/system_registry.h"

#include <QFileInfo>
#include <QLibrary>
#include <QObject>

namespace {

constexpr char EditorLibrary[] = "rq_kzq21_genericeditor.so";

template <class Function>
Function* resolve(const QString& path, const char* name)
{
    // Destroying a QLibrary does not unload the library, so the returned pointer outlives this
    // local.
    QLibrary library(path);
    const QFunctionPointer function = library.resolve(name);
    if (!function)
        throw HostError(QObject::tr("The editor could not be loaded.\n\n%1").arg(library.errorString()));
    return reinterpret_cast<Function*>(function);
}

QString libraryOf(const GUID& classId)
{
    return Registry(RegistryRoot::Classes).value(serverKey(classId)).toString();
}

std::optional<GUID> registeredEditor(const QFileInfo& library)
{
    Registry machine(RegistryRoot::LocalMachine);
    for (const QString& name : machine.subkeys(PluginRegistry::Key)) {
        const QVariant type =
            machine.value(QString(PluginRegistry::Key) + '\\' + name, PluginRegistry::TypeValue);
        const GUID classId(name);
        const QFileInfo registered(libraryOf(classId));
        // An entry whose library file is gone does not count, even if the editor's own file is
        // missing too.
        if (type.toInt() == PluginRegistry::EditorType && registered.exists() && registered == library)
            return classId;
    }
    return std::nullopt;
}

} // namespace

GUID findEditorClass()
{
    const QFileInfo library(GetModuleFolder() + '/' + EditorLibrary);
    std::optional<GUID> classId = registeredEditor(library);
    // Registration runs only if no entry matched. It returns no class id, so the registry is
    // searched a second time.
    if (!classId
        && SUCCEEDED(resolve<decltype(DllRegisterServer)>(library.filePath(), "DllRegisterServer")()))
        classId = registeredEditor(library);
    if (!classId)
        throw HostError(
            QObject::tr("The editor could not be registered. Is your configuration folder writable?"));
    return *classId;
}

void* createInstance(const GUID& classId, const GUID& iid)
{
    auto* getClassObject = resolve<decltype(DllGetClassObject)>(libraryOf(classId), "DllGetClassObject");
    ComPtr<IClassFactory> factory;
    void* object = nullptr;
    if (FAILED(getClassObject(classId, IClassFactory::Iid, factory.outUntyped()))
        || FAILED(factory->CreateInstance(nullptr, iid, &object)))
        throw HostError(QObject::tr("The class %1 could not be created.").arg(StringFromCLSID(classId)));
    // The caller owns the reference that CreateInstance() added; the template in the header adopts
    // it.
    return object;
}
