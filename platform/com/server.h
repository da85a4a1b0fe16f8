#pragma once

#include "platform/com/unknown.h"

class VARUK_EXPORT IClassFactory : public IUnknown {
public:
    static constexpr GUID Iid = platformId(0x02);

    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

/// What a library of classes exports.
extern "C" {
VARUK_EXPORT HRESULT DllGetClassObject(const GUID& classId, const GUID& iid, void** out);
VARUK_EXPORT HRESULT DllCanUnloadNow();
VARUK_EXPORT HRESULT DllRegisterServer();
VARUK_EXPORT HRESULT DllUnregisterServer();
}

/// The identifier in braces and capitals, as the registry holds it.
inline QString StringFromCLSID(const GUID& classId)
{
    return classId.toString().toUpper();
}

/// The key under RegistryRoot::Classes that describes a class.
inline QString classKey(const GUID& classId)
{
    return "CLSID\\" + StringFromCLSID(classId);
}

/// The key whose default value is the path of the class's library.
inline QString serverKey(const GUID& classId)
{
    return classKey(classId) + "\\InprocServer32";
}
