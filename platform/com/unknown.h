#pragma once

#include "platform/system/export.h"

#include <QUuid>

#include <cstdint>

using GUID = QUuid;
/// A GUID made from its numeric parts.
using H_GUID = QUuid;

/// The outcome of a call across libraries: negative for a failure.
using HRESULT = std::int32_t;

constexpr HRESULT failureCode(std::uint32_t code)
{
    return static_cast<HRESULT>(code);
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = failureCode(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = failureCode(0x80004002);
inline constexpr HRESULT E_POINTER = failureCode(0x80004003);
inline constexpr HRESULT E_ABORT = failureCode(0x80004004);
inline constexpr HRESULT E_FAIL = failureCode(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = failureCode(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = failureCode(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = failureCode(0x80070057);
inline constexpr HRESULT STG_E_READFAULT = failureCode(0x8003001E);
inline constexpr HRESULT STG_E_MEDIUMFULL = failureCode(0x80030070);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = failureCode(0x80040111);
inline constexpr HRESULT SELFREG_E_CLASS = failureCode(0x80040201);

constexpr bool SUCCEEDED(HRESULT result)
{
    return result >= 0;
}

constexpr bool FAILED(HRESULT result)
{
    return result < 0;
}

/// The root of every reference-counted interface. Each names its identifier `Iid`.
class VARUK_EXPORT IUnknown {
public:
    static constexpr GUID Iid{0x5a1c0001, 0x7b3e, 0x4d52, 0x9a, 0x61, 0x2f, 0xc4, 0x08, 0xe7, 0x35, 0xb9};

    /// Stores the interface with a reference added, or null with E_NOINTERFACE.
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

/// The identifiers of the platform's own interfaces differ from IUnknown's only in their number.
constexpr GUID platformId(std::uint16_t number)
{
    GUID id = IUnknown::Iid;
    id.data1 = (id.data1 & 0xFFFF0000) | number;
    return id;
}

/// Fills an out pointer that the caller may have left null.
template <class T, class Value>
void storeIfWanted(T* out, Value&& value)
{
    if (out)
        *out = std::forward<Value>(value);
}
