#pragma once

#include "platform/com/unknown.h"

#include <atomic>

/// Reference counting and aggregation for an object with the given interfaces. The count starts at 1.
///
/// With an outer object, the three IUnknown calls go there, so that callers see one object. The outer object
/// then holds this one by value, or through inner().
template <class First, class... Others>
class ComObject : public First, public Others... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        return controller()->QueryInterface(iid, out);
    }
    std::uint32_t AddRef() override { return controller()->AddRef(); }
    std::uint32_t Release() override { return controller()->Release(); }

    IUnknown* unknown() { return static_cast<First*>(this); }

    /// This object's own interfaces and its own count, whether it is aggregated or not.
    IUnknown* inner() { return &m_inner; }

protected:
    explicit ComObject(IUnknown* outer = nullptr)
        : m_outer(outer)
    {
    }
    // NOLINTNEXTLINE(modernize-use-override): only some interfaces have a virtual destructor
    virtual ~ComObject() = default;

    /// The interface without a reference added, or null. Override to answer more, or fewer.
    virtual void* findInterface(const GUID& iid)
    {
        if (iid == IUnknown::Iid)
            return m_outer ? inner() : unknown();
        void* found = as<First>(iid);
        ((found = found ? found : as<Others>(iid)), ...);
        return found;
    }

    /// Runs when the own count reaches 0.
    virtual void finalRelease() { delete this; }

    IUnknown* outer() const { return m_outer; }
    std::uint32_t referenceCount() const { return m_count; }

private:
    class Inner final : public IUnknown {
    public:
        explicit Inner(ComObject& object)
            : m_object(object)
        {
        }

        HRESULT QueryInterface(const GUID& iid, void** out) override
        {
            if (!out)
                return E_NOINTERFACE;
            *out = m_object.findInterface(iid);
            if (!*out)
                return E_NOINTERFACE;
            static_cast<IUnknown*>(*out)->AddRef();
            return S_OK;
        }

        std::uint32_t AddRef() override { return ++m_object.m_count; }

        std::uint32_t Release() override
        {
            const std::uint32_t left = --m_object.m_count;
            if (left == 0)
                m_object.finalRelease();
            return left;
        }

    private:
        ComObject& m_object;
    };

    template <class Interface>
    void* as(const GUID& iid)
    {
        return iid == Interface::Iid ? static_cast<Interface*>(this) : nullptr;
    }

    IUnknown* controller() { return m_outer ? m_outer : inner(); }

    IUnknown* const m_outer;
    std::atomic<std::uint32_t> m_count = 1;
    Inner m_inner{*this};
};
