#include "interfaces/memory_service_factory.h"
#include "service/api/memory_service.h"

namespace {

/// Answers only IMemAPI, each time with a new service. There is at most one.
class VarukMemAPIFactory final : public IUnknown {
public:
    static IUnknown* acquire()
    {
        const std::lock_guard lock(s_mutex);
        if (!s_current)
            s_current = new VarukMemAPIFactory;
        ++s_current->m_count;
        return s_current;
    }

    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        if (!out)
            return E_NOINTERFACE;
        *out = iid == IMemAPI::Iid ? static_cast<IMemAPI*>(new VarukIMemAPI) : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }

    std::uint32_t AddRef() override
    {
        const std::lock_guard lock(s_mutex);
        return ++m_count;
    }

    // Under the lock, so that acquire() cannot hand out a factory that is about to go.
    std::uint32_t Release() override
    {
        const std::lock_guard lock(s_mutex);
        const std::uint32_t left = --m_count;
        if (left == 0)
            delete std::exchange(s_current, nullptr);
        return left;
    }

private:
    static inline std::mutex s_mutex;
    static inline VarukMemAPIFactory* s_current = nullptr;

    std::uint32_t m_count = 0;
};

} // namespace

IUnknown* MemAPI_Factory()
{
    return VarukMemAPIFactory::acquire();
}
