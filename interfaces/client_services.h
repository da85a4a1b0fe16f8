#pragma once

#include "platform/com/unknown.h"
#include "platform/system/export.h"

class CompIVDInitialise;
class IGenericEditorPluginInterface;
class QDataStream;
class QMenu;
class QPoint;
class QRect;
class QString;
class QUuid;
class QWidget;

/// What the host bridge does for add-ons, controls and the memory service. Not reference counted; it outlives
/// the add-ons' windows. For the GUI thread, except where noted.
///
/// An editor is always the widget that `CreateEditor` returned, never the QMdiSubWindow around it.
class VARUK_EXPORT IClientServices {
public:
    /// The QMdiArea, or null while the page is not active. Its parent is the page's QMainWindow.
    virtual HRESULT CS_workspace(QWidget** workspace) = 0;
    virtual HRESULT CS_addOnFolder(IGenericEditorPluginInterface* addOn, QString* folder) = 0;
    /// Leaves `*addOn` alone if no add-on has the window GUID. No reference is added.
    virtual HRESULT CS_findAddOn(const QUuid* guid, IGenericEditorPluginInterface** addOn) = 0;
    /// S_OK with the editor, hidden or not, or with null if there is none.
    virtual HRESULT CS_findEditor(const QUuid* guid, int index, QWidget** editor) = 0;
    /// Embeds the editor in another widget or, with a null parent, takes it out again.
    virtual HRESULT CS_reparentEditor(QWidget* editor, QWidget* parent, const QPoint* position,
                                      bool show) = 0;
    /// Opens a window or runs a command. `editor` must be given, and S_OK means that it now holds a widget,
    /// so a command that ran answers E_FAIL. The null GUID opens what every add-on opens at start.
    virtual HRESULT CS_openEditor(const QUuid* guid, int index, QWidget** editor, const QRect* geometry,
                                  bool activate) = 0;
    /// Null closes all.
    virtual HRESULT CS_closeEditor(QWidget* editor) = 0;
    /// Reopens the windows of the last `CS_loadLayout`, or those that were open when the page was removed.
    /// From any thread if `fromStash` is false.
    virtual HRESULT CS_restoreLayout(bool fromStash) = 0;
    /// Creates the menu if it is missing. The name includes its "&".
    virtual HRESULT CS_popupMenuByName(const QString& name, QMenu** menu) = 0;
    virtual HRESULT CS_popupMenuById(int menuId, QMenu** menu) = 0;
    virtual HRESULT CS_activeEditor(QWidget** editor) = 0;
    /// Reads the host's port lists again; nothing is sent until the pairs are connected anew. Any thread.
    virtual HRESULT CS_rescanMidiPorts() = 0;
    /// Closes the window that holds the workspace.
    virtual HRESULT CS_closeTopLevel() = 0;
    /// Shows the installation's document `name`.pdf.
    virtual HRESULT CS_showHelp(const QString& name) = 0;
    /// Writes the open windows and their places. Any thread.
    virtual HRESULT CS_saveLayout(QDataStream& stream) = 0;
    /// Reads them and opens nothing yet. Any thread.
    virtual HRESULT CS_loadLayout(QDataStream& stream) = 0;
    virtual CompIVDInitialise* CS_owner() = 0;

protected:
    ~IClientServices() = default;
};
