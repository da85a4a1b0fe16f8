/*
 * Answers the host bridge on behalf of an add-on and leaves the commands' details and the editors
 * to the subclass. Initialise stores the two host pointers that a subclass reads later. A command
 * record is allocated here, completed by describe(), owned by the caller and given back through
 * FreeCommandDescription. fillMenuCommand can do the menu part of a describe().
 */
#include "addons/common/add_on_base.h"

#include "addons/common/editor_extensions.h"

#include <QWidget>

#include <memory>

AddOn::AddOn(const QUuid& windowGuid, int commandCount, IUnknown* outer)
    : ComObject(outer)
    , m_windowGuid(windowGuid)
    , m_commandCount(commandCount)
{
}

HRESULT AddOn::QueryInterface(const GUID& iid, void** out)
{
    // An aggregated object shares its outer object's identity, so the outer answers; without one,
    // the helper does.
    return outer() ? outer()->QueryInterface(iid, out) : AddOnQueryInterfaceHelper(iid, out);
}

HRESULT AddOn::AddOnQueryInterfaceHelper(const GUID& iid, void** out)
{
    return inner()->QueryInterface(iid, out);
}

HRESULT AddOn::Initialise(IMemAPI* memory, IClientServices* services)
{
    m_memory = memory;
    m_services = services;
    return S_OK;
}

HRESULT AddOn::Reserved()
{
    return S_OK;
}

HRESULT AddOn::Notify(int)
{
    return S_OK;
}

int AddOn::GetCommandCount(int* reserved)
{
    storeIfWanted(reserved, 0);
    return m_commandCount;
}

COMMAND_DESC* AddOn::GetCommandDescription(int index, HRESULT* status)
{
    // A failed allocation gives null instead of an exception, and leaves the same way as a refused
    // index: E_FAIL and null.
    std::unique_ptr<COMMAND_DESC> record(new (std::nothrow) COMMAND_DESC);
    if (record)
        record->guid = m_windowGuid;
    const bool described = record && describe(index, *record);
    storeIfWanted(status, described ? S_OK : E_FAIL);
    return described ? record.release() : nullptr;
}

COMMAND_DESC* AddOn::GetCommandDescriptionEx(int index, HRESULT* status)
{
    return GetCommandDescription(index, status);
}

HRESULT AddOn::FreeCommandDescription(COMMAND_DESC* record)
{
    if (!record)
        return E_FAIL;
    // Pairs with the new in GetCommandDescription, so a record from elsewhere must not come here.
    delete record;
    return S_OK;
}

QWidget* AddOn::CreateEditor(int editorIndex, int* reserved)
{
    storeIfWanted(reserved, 0);
    return createEditor(editorIndex);
}

IEditorExtensions* AddOn::GetEditorExtensions(QWidget* editor, int* reserved)
{
    storeIfWanted(reserved, 0);
    auto* extensions = dynamic_cast<IEditorExtensions*>(contentOf(editor));
    IGenericEditorPluginInterface* creator = nullptr;
    // Null unless the editor names this very add-on as its own.
    return extensions && extensions->EX_getAddOn(&creator) == S_OK && creator == this ? extensions : nullptr;
}

HRESULT AddOn::EditorOpened(QWidget*, int)
{
    return E_NOTIMPL;
}

void fillMenuCommand(COMMAND_DESC& record, const TMenuItem& item)
{
    record.caption = item.caption;
    record.accelerator = QKeySequence(item.accelerator);
    record.menuPath = item.menu.text + MenuPathSeparator + item.text;
    // Only the low 16 bits are kept: 65537 would become 1.
    record.menuSortKey = static_cast<std::uint16_t>(item.menu.sortKey);
    record.itemSortKey = static_cast<std::uint16_t>(item.sortKey);
    record.menuId = item.menu.menuId;
    record.itemId = item.itemId;
}
