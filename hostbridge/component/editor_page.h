#pragma once

#include "hostbridge/component/live_object.h"
#include "platform/com/com_object.h"
#include "platform/com/property_page.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

class CForeignWindowWrapper;
class CompIVDInitialise;

/// Shows a component's menus and workspace in a window of the host. The host may call it on any thread; what
/// touches widgets is repeated on the GUI thread, and only the removal is waited for.
class CompIPropertyPage final : public ComObject<IPropertyPage> {
public:
    explicit CompIPropertyPage(IUnknown* outer);

    HRESULT SetPageSite(IUnknown*) override { return S_OK; }
    HRESULT Activate(WindowHandle parent, const RECT* place, bool modal) override;
    /// Also forgets the component.
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PROPPAGEINFO* info) override;
    /// Takes no reference. A page that outlives its component stays empty.
    HRESULT SetObjects(std::uint32_t count, IUnknown** objects) override;
    HRESULT Show(unsigned command) override;
    HRESULT Move(const RECT* place) override;
    HRESULT IsPageDirty() override { return S_OK; }
    HRESULT Apply() override { return S_OK; }
    HRESULT Help(const OLECHAR*) override { return S_OK; }
    HRESULT TranslateAccelerator(QEvent*) override { return E_NOTIMPL; }

private:
    void finalRelease() override;

    CompIVDInitialise* component() const;
    void setComponent(std::weak_ptr<CompIVDInitialise> component);
    void setWrapper(CForeignWindowWrapper* wrapper);
    /// Runs `removal` on the GUI thread and waits for it.
    void removeFromAnyThread(std::function<void()> removal);
    void removeUI();

    LiveObject m_live;
    bool m_removing = false;
    QMetaObject::Connection m_wrapperWatch;

    mutable std::mutex m_mutex;
    std::weak_ptr<CompIVDInitialise> m_component;
    /// Changed on the GUI thread only, which therefore reads it without the mutex.
    CForeignWindowWrapper* m_wrapper = nullptr;
};
