#pragma once

#include "platform/com/unknown.h"

/// Where sinks of one interface sign up for an object's calls.
class VARUK_EXPORT IConnectionPoint : public IUnknown {
public:
    static constexpr GUID Iid = platformId(0x20);

    /// The cookie is never 0. The sink is held until Unadvise.
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
};

class VARUK_EXPORT IConnectionPointContainer : public IUnknown {
public:
    static constexpr GUID Iid = platformId(0x21);

    virtual HRESULT FindConnectionPoint(const GUID& sinkIid, IConnectionPoint** out) = 0;
};
