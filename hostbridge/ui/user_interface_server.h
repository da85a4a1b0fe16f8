#pragma once

#include "hostbridge/ui/command_opener.h"
#include "hostbridge/ui/editor_table.h"
#include "hostbridge/ui/menus.h"
#include "hostbridge/ui/waiting_layout.h"
#include "interfaces/client_services.h"
#include "platform/utilities/modal_dialogs.h"

#include <atomic>

/// Everything the editor shows inside the host's page: the workspace, its windows and the menus. Owned by the
/// component, and deleted before the add-ons and the memory service. Made on any thread; from then on for
/// the GUI thread, except where noted.
class CUserInterfaceServer : public QObject, public IClientServices {
    Q_OBJECT

public:
    explicit CUserInterfaceServer(CompIVDInitialise& owner);
    ~CUserInterfaceServer() override;

    HRESULT CS_workspace(QWidget** workspace) override;
    HRESULT CS_addOnFolder(IGenericEditorPluginInterface* addOn, QString* folder) override;
    HRESULT CS_findAddOn(const QUuid* guid, IGenericEditorPluginInterface** addOn) override;
    HRESULT CS_findEditor(const QUuid* guid, int index, QWidget** editor) override;
    HRESULT CS_reparentEditor(QWidget* editor, QWidget* parent, const QPoint* position, bool show) override;
    HRESULT CS_openEditor(const QUuid* guid, int index, QWidget** editor, const QRect* geometry,
                          bool activate) override;
    HRESULT CS_closeEditor(QWidget* editor) override;
    HRESULT CS_restoreLayout(bool fromStash) override;
    HRESULT CS_popupMenuByName(const QString& name, QMenu** menu) override;
    HRESULT CS_popupMenuById(int menuId, QMenu** menu) override;
    HRESULT CS_activeEditor(QWidget** editor) override;
    HRESULT CS_rescanMidiPorts() override;
    HRESULT CS_closeTopLevel() override;
    HRESULT CS_showHelp(const QString& name) override;
    HRESULT CS_saveLayout(QDataStream& stream) override;
    HRESULT CS_loadLayout(QDataStream& stream) override;
    CompIVDInitialise* CS_owner() override { return &m_owner; }

    /// The workspace, which is made once and outlives the page's windows.
    Workspace& obtainWorkspace();
    /// Takes the workspace, with its hidden editors, out of a page that is going.
    void parkWorkspace();
    /// Drops all menus. Two nulls detach.
    void attach(QMenuBar* menuBar, Workspace* workspace);
    void buildCommandMenus();
    void buildWindowsMenu();

    void stashLayout();
    void unstashLayout();
    /// Posts one reopenSavedEditors() if there is cause or `force`. True if entries wait. Any thread.
    bool requestReopen(bool force);
    /// Opens the waiting windows or, without any, those that open at start. True if one of the former opened.
    bool reopenSavedEditors();

    /// True if there were any. Their event loops end once control returns to them.
    bool cancelModalDialogs();
    /// True while one of its operations that run event loops is on the stack.
    bool isBusy() const { return m_busyDepth > 0; }

public slots:
    void editor_helper(int index, TAddOnDescriptor* desc, int modifierFlags);
    void doCloseWindow();
    void window_close(int) { doCloseWindow(); }
    void doCloseAllWindows();
    void window_closeAll(int) { doCloseAllWindows(); }
    void doCascadeWindows();
    void doTileWindows();
    bool UI_reopenSavedEditorWindows() { return reopenSavedEditors(); }
    /// Enables "Close" and "Close All" if there is a window to close.
    void windowsMenuAboutToShow();

private:
    class BusyScope;

    Workspace* workspace() const;
    void rearrange(const std::function<void(Workspace&)>& action);
    void destroyHiddenWindows();
    void connectInstrumentPorts();
    bool reopenEntries(const Layout& layout);
    bool reopen(const LayoutEntry& entry);
    bool mayGoOnReopening() const;

    CompIVDInitialise& m_owner;
    EditorTable m_editors{m_owner, this};
    CommandOpener m_opener{m_owner, m_editors};
    MenuRegistry m_menus;
    QPointer<QAction> m_closeItem;
    QPointer<QAction> m_closeAllItem;
    TModalDialogObserver m_modalDialogs;
    /// Attached or parked.
    QPointer<QWidget> m_workspace;
    std::unique_ptr<QWidget> m_parking;
    int m_busyDepth = 0;

    WaitingLayout m_waiting;
    std::atomic<bool> m_firstShowingPending = true;
    std::atomic<bool> m_reopenRequested = false;
    std::atomic<bool> m_reopening = false;
};

class CUserInterfaceServer::BusyScope {
public:
    explicit BusyScope(CUserInterfaceServer& server)
        : m_depth(++server.m_busyDepth)
    {
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope() { --m_depth; }

private:
    int& m_depth;
};
