#pragma once

#include "interfaces/add_on_interface.h"
#include "platform/com/com_object.h"
#include "platform/system/translation.h"

/// What every add-on object does alike. A subclass says what its commands are and creates their editors; its
/// library exports `varuk_kzq_factory`, which returns `new (std::nothrow) TheSubclass`.
///
/// It frees itself with its last reference and holds none on what the host bridge gives it.
class AddOn : public ComObject<IGenericEditorPluginInterface> {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) final;
    HRESULT Initialise(IMemAPI* memory, IClientServices* services) override;
    HRESULT Reserved() final;
    HRESULT Notify(int event) override;
    int GetCommandCount(int* reserved) final;
    COMMAND_DESC* GetCommandDescription(int index, HRESULT* status) final;
    COMMAND_DESC* GetCommandDescriptionEx(int index, HRESULT* status) final;
    HRESULT FreeCommandDescription(COMMAND_DESC* record) final;
    QWidget* CreateEditor(int editorIndex, int* reserved) final;
    IEditorExtensions* GetEditorExtensions(QWidget* editor, int* reserved) final;
    HRESULT EditorOpened(QWidget* editor, int openedIndex) final;

    /// Both are null before `Initialise`.
    IMemAPI* memory() const { return m_memory; }
    IClientServices* services() const { return m_services; }

protected:
    AddOn(const QUuid& windowGuid, int commandCount, IUnknown* outer = nullptr);

    /// Completes a record that holds the defaults and the window GUID. `index` is unchecked; false refuses
    /// it. May be called on any thread.
    virtual bool describe(int index, COMMAND_DESC& record) const = 0;
    virtual QWidget* createEditor(int editorIndex) = 0;

private:
    /// The answer of an add-on that is not aggregated.
    HRESULT AddOnQueryInterfaceHelper(const GUID& iid, void** out);

    const QUuid m_windowGuid;
    const int m_commandCount;
    IMemAPI* m_memory = nullptr;
    IClientServices* m_services = nullptr;
};

/// The top-level menu that a command sits in.
struct TMenuPathElement {
    QString text; ///< as shown, with its "&"
    int sortKey = COMMAND_DESC::DefaultSortKey;
    int menuId = COMMAND_DESC::NoId;
};

/// A command's own menu entry.
struct TMenuItem {
    TMenuPathElement menu;
    int sortKey = COMMAND_DESC::DefaultSortKey;
    int itemId = COMMAND_DESC::NoId;
    QString caption;
    QString text;
    QString accelerator; ///< may be empty
};

void fillMenuCommand(COMMAND_DESC& record, const TMenuItem& item);
