#pragma once

#include "platform/com/unknown.h"
#include "platform/system/export.h"

#include <QFlags>
#include <QKeySequence>
#include <QString>
#include <QUuid>

#include <cstdint>

class IClientServices;
class IGenericEditorPluginInterface;
class IMemAPI;
class QVariant;
class QWidget;

/// What the host bridge tells every add-on (`Notify`) and then the memory service (`MAPI_postUiEvent`).
namespace UiEvent {
inline constexpr int MenusBuilt = 0;
inline constexpr int UiRemoved = 1;
inline constexpr int EditorsReopened = 2;
} // namespace UiEvent

enum class CommandFlag : std::uint16_t {
    SingleInstance = 0x0001,    ///< an open editor with the same key is used again
    SeparatorBefore = 0x0002,   ///< unless the item is the first of its menu
    Execute = 0x0008,           ///< the widget is run with `EX_execute` and deleted, not placed
    NoLock = 0x0010,            ///< opens without the memory lock and the busy announcement
    KeepCommandWidget = 0x0020, ///< with Execute: a caller that asks for the widget gets it unexecuted
    OpenAtStart = 0x0040,       ///< opens when the page is shown without a saved layout
    ToolWindow = 0x0080,        ///< stays on top of the other windows
    KeepOnClose = 0x0100,       ///< closing only hides the window
    CloseSiblings = 0x0200,     ///< the editors of the handler's other commands are closed first
};
Q_DECLARE_FLAGS(CommandFlags, CommandFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CommandFlags)

/// Joins the texts of `COMMAND_DESC::menuPath`.
inline constexpr char MenuPathSeparator[] = "[/]";

/// One command of an add-on. The add-on allocates it and gets it back through `FreeCommandDescription`.
struct COMMAND_DESC {
    static constexpr std::uint16_t DefaultSortKey = 2100;
    static constexpr int NoId = -1;

    /// The add-on's window GUID.
    QUuid guid;
    /// Who creates and serves the editor. Null: the add-on that gave the record.
    IGenericEditorPluginInterface* handler = nullptr;
    /// Passed to `EditorOpened`. 0: the command's index.
    int openedIndex = 0;
    /// The title of messages about the command. Empty: the product's.
    QString caption;
    QKeySequence accelerator;
    /// The menus' texts and last the item's. With fewer than two there is no menu item.
    QString menuPath;
    std::uint16_t menuSortKey = DefaultSortKey;
    std::uint16_t itemSortKey = DefaultSortKey;
    CommandFlags flags = CommandFlag::SingleInstance;
    /// Unless empty, the record is given to `MAPI_registerWindowControl` with this name and `controlData`.
    char controlName[10] = {};
    int controlData = 0;
    /// The index under which the editor is created and found. 0 or less: the command's index.
    int editorIndex = 0;
    int menuId = NoId;
    int itemId = NoId;
};

/// What a window keeps in the saved layout besides its place.
class VARUK_EXPORT IPersistPrivateData {
public:
    virtual int savePrivateData(QVariant& data) = 0;
    virtual int loadPrivateData(const QVariant& data) = 0;

protected:
    ~IPersistPrivateData() = default;
};

class VARUK_EXPORT IEditorExtensionsBase : public IPersistPrivateData {
public:
    /// Called right after the editor was created.
    virtual int EX_setMemAPI(IMemAPI* memory) = 0;
    /// Runs a command that has CommandFlag::Execute.
    virtual HRESULT EX_execute() = 0;

protected:
    ~IEditorExtensionsBase() = default;
};

/// What every editor window and command object offers the host bridge. It is found by a dynamic cast of the
/// widget or, if that is a QScrollArea, of the area's `widget()`.
class VARUK_EXPORT IEditorExtensions : public IEditorExtensionsBase {
public:
    /// The add-on that created the editor; no reference is added.
    virtual HRESULT EX_getAddOn(IGenericEditorPluginInterface** addOn) = 0;

protected:
    ~IEditorExtensions() = default;
};

class VARUK_EXPORT IGenericEditorPluginInterfaceBase : public IUnknown {
public:
    /// Called once, on any thread. Neither pointer is reference counted.
    virtual HRESULT Initialise(IMemAPI* memory, IClientServices* services) = 0;
    virtual HRESULT Reserved() = 0;
    /// `event` is one of UiEvent.
    virtual HRESULT Notify(int event) = 0;

protected:
    ~IGenericEditorPluginInterfaceBase() = default;
};

/// An add-on: a numbered set of commands with their windows. Called on the GUI thread, except that commands
/// are also described to a thread that saves the project. `reserved` and `status` may be null.
class VARUK_EXPORT IGenericEditorPluginInterface : public IGenericEditorPluginInterfaceBase {
public:
    static constexpr QUuid Iid{0x5b1e7c42, 0x90d3, 0x4a6f, 0x8c, 0x27, 0x3e, 0xd1, 0x64, 0x0b, 0xa9, 0x75};

    /// Commands are numbered from 1.
    virtual int GetCommandCount(int* reserved) = 0;
    /// A new record, or null.
    virtual COMMAND_DESC* GetCommandDescription(int index, HRESULT* status) = 0;
    /// The same, asked for the menus, the saved layout, and a command chosen while Ctrl is held.
    virtual COMMAND_DESC* GetCommandDescriptionEx(int index, HRESULT* status) = 0;
    virtual HRESULT FreeCommandDescription(COMMAND_DESC* record) = 0;
    /// Null if there is nothing to place. The host bridge owns the widget from here on. One without a parent
    /// is put into a QMdiSubWindow of the workspace, which takes its size, size limits and title; with
    /// Qt::WA_DeleteOnClose and without CommandFlag::KeepOnClose, closing deletes it.
    virtual QWidget* CreateEditor(int editorIndex, int* reserved) = 0;
    /// Null unless this add-on created the widget.
    virtual IEditorExtensions* GetEditorExtensions(QWidget* editor, int* reserved) = 0;
    /// The editor was created or found again, and is placed.
    virtual HRESULT EditorOpened(QWidget* editor, int openedIndex) = 0;
    virtual ~IGenericEditorPluginInterface() = default;
};

/// The one export of an add-on library: a new add-on object with one reference, or null.
extern "C" VARUK_EXPORT IGenericEditorPluginInterface* varuk_kzq_factory();
inline constexpr char AddOnFactoryName[] = "varuk_kzq_factory";
