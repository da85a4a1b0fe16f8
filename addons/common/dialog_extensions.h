#pragma once

#include "addons/common/editor_extensions.h"

#include <QDialog>

/// The part of DialogsIEditorExtensions that does not depend on the form.
class DialogExtensions : public EditorExtensions {
public:
    /// Runs the setup dialog.
    virtual void setupDialog();

protected:
    DialogExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QDialog& dialog,
                     const QString& name);
    ~DialogExtensions() = default;
};

/// Makes a modal editor of a form, which the host bridge gives the memory service, executes and deletes.
///
/// `Form` is a QDialog with a constructor `(QWidget* parent)` and an operation `execute()`. A form that needs
/// them declares `virtual IMemAPI* memAPI() const` or `virtual void setupDialog()`, and this class answers.
template <class Form>
class DialogsIEditorExtensions : public Form, public DialogExtensions {
public:
    /// An empty `name` leaves the form its own object name.
    DialogsIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                             const QString& name = {})
        : Form(parent)
        , DialogExtensions(addOn, services, *this, name)
    {
    }

    HRESULT EX_execute() override
    {
        this->execute();
        return S_OK;
    }

    IMemAPI* memAPI() const override { return DialogExtensions::memAPI(); }
    void setupDialog() override { DialogExtensions::setupDialog(); }
};
