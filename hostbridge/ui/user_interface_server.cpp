/*
 * Serves add-ons and the host's page with editor windows, the workspace and the menus, mostly by
 * passing the work to the editor table, the opener and the menu registry. The CS_ methods answer
 * S_OK or E_FAIL, and what touches widgets first makes sure that it runs on the GUI thread. The
 * workspace goes from obtainWorkspace() to attach(), after which the menus can be built, and is
 * parked when its page goes. Opening and closing hold a BusyScope, which isBusy() reports; actions
 * on all windows at once go through rearrange().
 */
#include "hostbridge/ui/user_interface_server.h"

#include "hostbridge/component/component.h"
#include "hostbridge/identity.h"
#include "hostbridge/ui/workspace.h"
#include "platform/appserver/app_server.h"
#include "platform/appserver/gui_thread.h"
#include "platform/memapi/mem_api.h"
#include "platform/system/module_folder.h"
#include "platform/utilities/utilities.h"

#include <algorithm>

namespace {

constexpr int WindowsMenuId = 80;
constexpr int CloseAllItemId = 81;
constexpr int CloseItemId = 82;

// On an empty menu value(0) is null, and insertAction() then appends. Of two items added this way
// the later one stands on top. The menu owns the item.
QAction* prependItem(QMenu& menu, const QString& text, QKeyCombination shortcut, int id)
{
    auto* item = new QAction(text, &menu);
    item->setShortcut(shortcut);
    item->setData(id);
    menu.insertAction(menu.actions().value(0), item);
    return item;
}

} // namespace

CUserInterfaceServer::CUserInterfaceServer(CompIVDInitialise& owner)
    : m_owner(owner)
{
    // Queued slots and events are delivered on the thread an object belongs to, so it must not
    // stay with the thread that made it.
    moveToGuiThread(*this);
}

CUserInterfaceServer::~CUserInterfaceServer()
{
    // The editor table and the menus let go of the workspace before it is deleted. m_workspace is
    // not touched by this, so the next call still finds it.
    attach(nullptr, nullptr);
    destroyHiddenWindows();
}

HRESULT CUserInterfaceServer::CS_workspace(QWidget** workspace)
{
    // On another thread workspace() is null. S_OK therefore says only that there was a place for
    // the answer, not that there is a workspace.
    storeIfWanted(workspace, this->workspace());
    return workspace ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::CS_addOnFolder(IGenericEditorPluginInterface* addOn, QString* folder)
{
    const auto addOns = m_owner.addOns();
    // Add-ons are told apart by the address of their interface. `folder` is written only on
    // success.
    const auto found =
        std::ranges::find(addOns, addOn, [](const TAddOnDescriptor& d) { return d.addOn.get(); });
    if (found == addOns.end() || !folder)
        return E_FAIL;
    *folder = found->folder.path();
    return S_OK;
}

HRESULT CUserInterfaceServer::CS_findAddOn(const QUuid* guid, IGenericEditorPluginInterface** addOn)
{
    if (!guid || !addOn)
        return E_FAIL;
    const auto addOns = m_owner.addOns();
    if (const auto found = std::ranges::find(addOns, *guid, &TAddOnDescriptor::guid); found != addOns.end())
        *addOn = found->addOn.get();
    return *addOn ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::CS_findEditor(const QUuid* guid, int index, QWidget** editor)
{
    // Cleared before the checks, so that a failed call leaves no old pointer behind.
    storeIfWanted(editor, nullptr);
    // Indices begin at 1. S_OK means that the question was valid; the result of find() is passed
    // on untested.
    if (!guid || !editor || index <= 0 || !NS_Utilities::mainThreadRunning())
        return E_FAIL;
    *editor = m_editors.find({index, *guid});
    return S_OK;
}

HRESULT CUserInterfaceServer::CS_reparentEditor(QWidget* editor, QWidget* parent, const QPoint* position,
                                                bool show)
{
    if (!editor || !NS_Utilities::mainThreadRunning())
        return E_FAIL;
    // setParent() hides a widget that gets a new parent, so the visibility has to be set last.
    // Without a position the editor goes to (0, 0).
    editor->setParent(parent);
    editor->move(position ? *position : QPoint());
    editor->setVisible(show);
    return S_OK;
}

// A null guid is passed on as a null QUuid and a null geometry as none; what they mean is up to
// the opener.
HRESULT CUserInterfaceServer::CS_openEditor(const QUuid* guid, int index, QWidget** editor,
                                            const QRect* geometry, bool activate)
{
    storeIfWanted(editor, nullptr);
    if (!editor || !NS_Utilities::mainThreadRunning())
        return E_FAIL;
    // Opening can run event loops. The scopes count their depth, so a nested open or close does
    // not end the busy state early.
    const BusyScope busy(*this);
    *editor = m_opener.open(guid ? *guid : QUuid(), index,
                            {.geometry = geometry ? std::optional(*geometry) : std::nullopt,
                             .activate = activate,
                             .wantsWidget = true});
    return *editor ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::CS_closeEditor(QWidget* editor)
{
    if (!NS_Utilities::mainThreadRunning())
        return E_FAIL;
    const BusyScope busy(*this);
    // Null stands for all shown editors.
    if (editor)
        m_opener.close(*editor);
    else
        doCloseAllWindows();
    // Handles what closing has posted before the caller goes on, still within the busy scope. User
    // input is left out, so no click or key can start another command in between.
    processEventsExceptUserInput();
    return S_OK;
}

HRESULT CUserInterfaceServer::CS_popupMenuByName(const QString& name, QMenu** menu)
{
    if (!menu || !NS_Utilities::mainThreadRunning())
        return E_FAIL;
    *menu = m_menus.menuEntry(name).menu;
    return S_OK;
}

// An id without a menu is an error here, while CS_popupMenuByName() passes on whatever its entry
// holds.
HRESULT CUserInterfaceServer::CS_popupMenuById(int menuId, QMenu** menu)
{
    if (!menu || !NS_Utilities::mainThreadRunning())
        return E_FAIL;
    *menu = m_menus.menuById(menuId);
    return *menu ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::CS_activeEditor(QWidget** editor)
{
    storeIfWanted(editor, workspace() ? workspace()->activeEditor() : nullptr);
    return editor ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::CS_rescanMidiPorts()
{
    m_owner.enumeratePorts();
    return S_OK;
}

HRESULT CUserInterfaceServer::CS_closeTopLevel()
{
    if (!workspace())
        return E_FAIL;
    // The host may answer by removing the page, while a command of ours is still on the stack.
    postToGuiThread(workspace(), [area = workspace()] { area->window()->close(); });
    return S_OK;
}

// The name comes without its extension: "guide" asks for guide.pdf. S_OK does not tell whether the
// document could be shown.
HRESULT CUserInterfaceServer::CS_showHelp(const QString& name)
{
    if (!NS_Utilities::mainThreadRunning())
        return E_FAIL;
    NS_Utilities::ShowHelpDocumentation(ProductTitle, workspace(), QString("%1.pdf").arg(name),
                                        GetModuleFolder());
    return S_OK;
}

Workspace& CUserInterfaceServer::obtainWorkspace()
{
    // The pointer becomes null if a parent deletes the workspace; the next call then makes a new
    // one.
    if (!m_workspace)
        m_workspace = new Workspace;
    auto& workspace = static_cast<Workspace&>(*m_workspace);
    // Told on each call, not just the first, so a memory service that was absent earlier learns of
    // the workspace too.
    if (IMemAPI* memory = m_owner.memory())
        memory->MAPI_setWorkspace(&workspace);
    return workspace;
}

void CUserInterfaceServer::parkWorkspace()
{
    if (!m_workspace)
        return;
    if (!m_parking)
        m_parking = std::make_unique<QWidget>();
    // A page that is deleted takes its child widgets with it. Under a parent of our own, which is
    // not shown, the workspace and its editors survive.
    m_workspace->setParent(m_parking.get());
}

// Since this drops the menus, buildCommandMenus() and buildWindowsMenu() have to come after it.
void CUserInterfaceServer::attach(QMenuBar* menuBar, Workspace* workspace)
{
    m_editors.setWorkspace(workspace);
    m_menus.reset(menuBar, workspace);
}

void CUserInterfaceServer::buildCommandMenus()
{
    // The :: picks the free function; without it the name would mean this method. A command chosen
    // in a menu comes back through its router's signal to editor_helper().
    for (const TSlotRouter* router : ::buildCommandMenus(m_owner.addOns(), m_owner.memory(), m_menus))
        connect(router, &TSlotRouter::trigger_editor_helper, this, &CUserInterfaceServer::editor_helper);
}

void CUserInterfaceServer::buildWindowsMenu()
{
    QMenu& menu = *m_menus.menuEntryWithId(tr("&Windows"), WindowsMenuId).menu;
    // Built from the bottom up, as each step inserts at the top. The result is Close, Close All,
    // the separator, then what the menu held before.
    menu.insertSeparator(menu.actions().value(0));
    m_closeAllItem = prependItem(menu, tr("Close All"), Qt::CTRL | Qt::ALT | Qt::Key_W, CloseAllItemId);
    m_closeItem = prependItem(menu, tr("Close"), Qt::CTRL | Qt::Key_W, CloseItemId);
    connect(m_closeAllItem, &QAction::triggered, this, &CUserInterfaceServer::doCloseAllWindows);
    connect(m_closeItem, &QAction::triggered, this, &CUserInterfaceServer::doCloseWindow);

    // Not only when the menu opens: a disabled item's shortcut would stay dead after a window has opened.
    if (workspace())
        connect(workspace(), &Workspace::arrangementChanged, &menu, [this] { windowsMenuAboutToShow(); });
    // No change may have been signalled yet, so the first state is set here.
    windowsMenuAboutToShow();
}

void CUserInterfaceServer::windowsMenuAboutToShow()
{
    const bool anyShown = workspace() && !workspace()->shownEditors().empty();
    // The items are deleted with their menu, which clears these pointers.
    for (const QPointer<QAction>& item : {m_closeItem, m_closeAllItem}) {
        if (item)
            item->setEnabled(anyShown);
    }
}

bool CUserInterfaceServer::cancelModalDialogs()
{
    // Asked first, because cancelling may change the answer.
    const bool anyOpen = m_modalDialogs.moreProcessingNeeded();
    m_modalDialogs.cancelAllDialogs();
    return anyOpen;
}

void CUserInterfaceServer::editor_helper(int index, TAddOnDescriptor* desc, int modifierFlags)
{
    if (!desc)
        return;
    const BusyScope busy(*this);
    // Only the Control bit counts; other modifiers have no effect.
    const bool control = (modifierFlags & NS_Utilities::ControlButton) != 0;
    m_opener.open(*desc, index, {.description = control ? Description::Extended : Description::Plain});
}

void CUserInterfaceServer::doCloseWindow()
{
    // The test for null matters: CS_closeEditor() would take null as an order to close all
    // editors.
    if (QWidget* editor = workspace() ? workspace()->activeEditor() : nullptr)
        CS_closeEditor(editor);
}

void CUserInterfaceServer::doCloseAllWindows()
{
    // shownEditors() returns a list of its own, so hiding frames does not disturb the loop.
    rearrange([](Workspace& area) {
        for (QWidget* editor : area.shownEditors())
            editor->close();
    });
}

void CUserInterfaceServer::doCascadeWindows()
{
    rearrange(&Workspace::cascadeSubWindows);
}

void CUserInterfaceServer::doTileWindows()
{
    rearrange(&Workspace::tileSubWindows);
}

// Null on any thread but the GUI thread, so callers need one test for both a missing workspace and
// a wrong thread.
Workspace* CUserInterfaceServer::workspace() const
{
    return NS_Utilities::mainThreadRunning() ? m_editors.workspace() : nullptr;
}

void CUserInterfaceServer::rearrange(const std::function<void(Workspace&)>& action)
{
    if (!workspace())
        return;
    // Held until the action is over. If cancelPopupWidgets() says no, nothing is rearranged, and
    // the caller is not told.
    const MemoryLock lock(m_owner.memory());
    if (!NS_Utilities::cancelPopupWidgets())
        return;
    CAppServer::PrepareForBusyAction();
    action(*workspace());
}

void CUserInterfaceServer::destroyHiddenWindows()
{
    if (m_workspace)
        m_workspace->hide();
    // The editors go before the workspace, which would otherwise delete those framed in it before
    // the table has dealt with them.
    m_editors.deleteAll();
    delete m_workspace;
}
