/*
 * Gives a dialog its modal window style and name, and opens the host's setup editor for it.
 */
#include "addons/common/dialog_extensions.h"

#include "interfaces/editor_windows.h"

DialogExtensions::DialogExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                   QDialog& dialog, const QString& name)
    : EditorExtensions(addOn, services)
{
    if (!name.isEmpty())
        dialog.setObjectName(name);
    dialog.setModal(true);
    // CustomizeWindowHint drops the default decorations, so just the title, system menu and close
    // button listed here are asked for.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void DialogExtensions::setupDialog()
{
    openEditor(services(), WindowGuid::Dialogs, Command::Setup);
}
