#pragma once

#include "interfaces/add_on_interface.h"

/// The part of an editor window or command object that faces the host bridge. Its second base, after the Qt
/// class; for the GUI thread. It owns none of its pointers.
class EditorExtensions : public IEditorExtensions {
public:
    int savePrivateData(QVariant& data) override;
    int loadPrivateData(const QVariant& data) override;
    int EX_setMemAPI(IMemAPI* memory) override;
    HRESULT EX_execute() override;
    HRESULT EX_getAddOn(IGenericEditorPluginInterface** addOn) override;

    /// Null until `EX_setMemAPI` gives it.
    virtual IMemAPI* memAPI() const { return m_memory; }

protected:
    EditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services);
    ~EditorExtensions() = default;

    IClientServices* services() const { return m_services; }

private:
    IMemAPI* m_memory = nullptr;
    IGenericEditorPluginInterface* const m_addOn;
    IClientServices* const m_services;
};

/// The panel inside a panel's window; any other editor is its own content.
QWidget* contentOf(QWidget* editor);
