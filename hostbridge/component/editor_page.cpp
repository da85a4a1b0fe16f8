#include "hostbridge/component/editor_page.h"

#include "hostbridge/component/component.h"
#include "hostbridge/identity.h"
#include "hostbridge/ui/user_interface_server.h"
#include "hostbridge/ui/workspace.h"
#include "platform/appserver/foreign_window.h"
#include "platform/appserver/gui_thread.h"
#include "platform/memapi/mem_api.h"
#include "platform/system/thread_priority.h"
#include "platform/utilities/modal_dialogs.h"
#include "platform/utilities/utilities.h"

#include <QApplication>
#include <QMenuBar>

namespace {

constexpr std::chrono::seconds RemovalLimit(60);
/// What hosts expect to find there, whatever the size of a pointer.
constexpr std::uint32_t PageInfoSize = 28;

QWidget* focusTarget(const CForeignWindowWrapper& wrapper)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == wrapper.window())
        return focused;
    auto* workspace = wrapper.findChild<Workspace*>();
    QWidget* editor = workspace ? workspace->activeEditor() : nullptr;
    return editor ? editor : workspace;
}

void takeFocus(const CForeignWindowWrapper& wrapper)
{
    QWidget* blocker = QApplication::activePopupWidget();
    if (!blocker)
        blocker = QApplication::activeModalWidget();
    if (!wrapper.isActiveWindow() || (blocker && wrapper.inMultipleDocumentFrame()))
        return;
    // A dialog or a panel gets the focus back where it last had it.
    if (QWidget* target = blocker ? blocker : focusTarget(wrapper))
        (target->focusWidget() ? target->focusWidget() : target)->setFocus(Qt::ActiveWindowFocusReason);
}

void onHostFocus(CForeignWindowWrapper* wrapper, int gained)
{
    const std::lock_guard lock(wrapper->focusLock());
    if (gained != 0)
        postToGuiThread(wrapper, [wrapper] { takeFocus(*wrapper); });
}

void withdraw(CompIVDInitialise& component)
{
    IMemAPI* memory = component.memory();
    CUserInterfaceServer& server = *component.server();
    if (memory)
        memory->MAPI_setIgnoreIntermediateChanges(true);
    server.stashLayout();
    server.doCloseAllWindows();
    server.attach(nullptr, nullptr);
    component.notify(UiEvent::UiRemoved);
    server.parkWorkspace();
    if (memory)
        memory->MAPI_setIgnoreIntermediateChanges(false);
}

/// An open dialog is the wrapper's child and may live on the stack, so its event loop has to end first.
void discard(CForeignWindowWrapper* wrapper)
{
    wrapper->mySetParent(nullptr, nullptr, nullptr, false);
    TModalDialogObserver dialogs;
    if (dialogs.moreProcessingNeeded()) {
        dialogs.cancelAllDialogs();
        wrapper->deleteLater();
    } else {
        delete wrapper;
    }
}

} // namespace

CompIPropertyPage::CompIPropertyPage(IUnknown* outer)
    : ComObject(outer)
{
}

HRESULT CompIPropertyPage::Activate(WindowHandle parent, const RECT* place, bool)
{
    if (!place)
        return S_OK;
    if (!NS_Utilities::mainThreadRunning())
        return TSimpleMarshaller::post(*unknown(),
                                       [this, parent, copy = *place] { Activate(parent, &copy, false); });

    CompIVDInitialise* owner = component();
    if (!owner || m_wrapper)
        return S_OK;
    const QPoint position = place->position();
    const QSize size = place->size();
    setWrapper(new CForeignWindowWrapper(parent, &position, &size, onHostFocus));
    // The host deletes the wrapper with its own window if that goes first.
    m_wrapperWatch = QObject::connect(m_wrapper, &QObject::destroyed, [this] { setWrapper(nullptr); });

    Workspace& workspace = owner->server()->obtainWorkspace();
    m_wrapper->setCentralWidget(&workspace);
    owner->server()->attach(m_wrapper->menuBar(), &workspace);
    owner->buildMenus();
    workspace.show();
    return S_OK;
}

HRESULT CompIPropertyPage::Deactivate()
{
    removeFromAnyThread([this, held = ComPtr(unknown())] { removeUI(); });
    return S_OK;
}

HRESULT CompIPropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_INVALIDARG;
    const CompIVDInitialise* owner = component();
    if (!owner)
        return E_UNEXPECTED;
    const QSize size = owner->pageSize();
    *info = {.structureSize = PageInfoSize,
             .title = CreateOLEString(ProductTitle),
             .width = size.width(),
             .height = size.height(),
             .description = CreateOLEString({}),
             .helpFile = CreateOLEString({})};
    return S_OK;
}

HRESULT CompIPropertyPage::SetObjects(std::uint32_t count, IUnknown** objects)
{
    if (count == 1 && objects) {
        const auto plugIn = queryInterface<IVDInitialise>(objects[0]);
        const auto* owner = dynamic_cast<CompIVDInitialise*>(plugIn.get());
        setComponent(owner ? owner->link() : std::weak_ptr<CompIVDInitialise>());
    }
    return S_OK;
}

HRESULT CompIPropertyPage::Show(unsigned command)
{
    if (!NS_Utilities::mainThreadRunning())
        return TSimpleMarshaller::post(*unknown(), [this, command] { Show(command); });
    if (!m_wrapper)
        return E_UNEXPECTED;
    if (command != SW_HIDE && command != SW_SHOWNORMAL && command != SW_SHOW)
        return E_INVALIDARG;

    m_wrapper->setVisible(command != SW_HIDE);
    if (const CompIVDInitialise* owner = component(); owner && command != SW_HIDE)
        owner->server()->unstashLayout();
    return S_OK;
}

HRESULT CompIPropertyPage::Move(const RECT* place)
{
    if (!place)
        return S_OK;
    if (!NS_Utilities::mainThreadRunning())
        return TSimpleMarshaller::post(*unknown(), [this, copy = *place] { Move(&copy); });

    if (CompIVDInitialise* owner = component())
        owner->setPageSize(place->size());
    if (m_wrapper)
        m_wrapper->resize(place->size());
    return S_OK;
}

void CompIPropertyPage::finalRelease()
{
    removeFromAnyThread([this] {
        removeUI();
        delete this;
    });
}

CompIVDInitialise* CompIPropertyPage::component() const
{
    const std::lock_guard lock(m_mutex);
    return m_component.lock().get();
}

void CompIPropertyPage::setComponent(std::weak_ptr<CompIVDInitialise> component)
{
    const std::lock_guard lock(m_mutex);
    m_component = std::move(component);
}

void CompIPropertyPage::setWrapper(CForeignWindowWrapper* wrapper)
{
    const std::lock_guard lock(m_mutex);
    m_wrapper = wrapper;
}

void CompIPropertyPage::removeFromAnyThread(std::function<void()> removal)
{
    if (NS_Utilities::mainThreadRunning())
        return removal();
    if (const std::lock_guard lock(m_mutex); m_wrapper)
        m_wrapper->myRemoveParent();
    TSimpleMarshaller::postAndWait(std::move(removal), RemovalLimit);
}

void CompIPropertyPage::removeUI()
{
    if (std::exchange(m_removing, true))
        return;
    const int guiPriority = GetThreadPriority();
    SetThreadPriority(ThreadPriority::TimeCritical);

    if (CForeignWindowWrapper* wrapper = m_wrapper) {
        wrapper->hide();
        if (CompIVDInitialise* owner = component())
            withdraw(*owner);
        QObject::disconnect(m_wrapperWatch);
        setWrapper(nullptr);
        discard(wrapper);
    }
    setComponent({});

    SetThreadPriority(guiPriority);
    m_removing = false;
}
