#pragma once

#include "interfaces/host_plugin.h"
#include "platform/com/com_object.h"
#include "platform/com/property_page.h"

class CompIVDInitialise;

// The small parts of the component that answer the host. Safe from any thread.

class CompISpecifyPropertyPages final : public ComObject<ISpecifyPropertyPages> {
public:
    explicit CompISpecifyPropertyPages(CompIVDInitialise& owner);

    HRESULT GetPages(CAUUID* pages) override;
};

class CompIVDServices final : public ComObject<IVDServices> {
public:
    explicit CompIVDServices(CompIVDInitialise& owner);

    HRESULT BeginRecall(bool upload, IRecallProgressSink* sink, std::uint32_t features) override;
    HRESULT FormatNumber(std::int32_t number, OLECHAR** text) override;
    /// Always E_ABORT.
    HRESULT CancelRecall() override;
    HRESULT GetStatusImages(OLECHAR** offUrl, OLECHAR** onUrl) override;
    HRESULT GetRecallFeatures(int* preselected, OLECHAR** names, int* reserved, int* offline,
                              int* options) override;

private:
    CompIVDInitialise& m_owner;
};

class CompIVDNotificationSink final : public ComObject<IVDNotificationSink> {
public:
    explicit CompIVDNotificationSink(CompIVDInitialise& owner);

    HRESULT Notify(const GUID* id) override;

private:
    CompIVDInitialise& m_owner;
};
