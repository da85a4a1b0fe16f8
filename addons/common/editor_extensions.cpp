/*
 * Default answers of an editor to the host bridge: no private data, nothing to execute, and the
 * add-on it was made with.
 */
#include "addons/common/editor_extensions.h"

#include <QScrollArea>

EditorExtensions::EditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services)
    : m_addOn(addOn)
    , m_services(services)
{
}

int EditorExtensions::savePrivateData(QVariant&)
{
    return 0;
}

int EditorExtensions::loadPrivateData(const QVariant&)
{
    return 0;
}

int EditorExtensions::EX_setMemAPI(IMemAPI* memory)
{
    m_memory = memory;
    return S_OK;
}

HRESULT EditorExtensions::EX_execute()
{
    return E_NOTIMPL;
}

HRESULT EditorExtensions::EX_getAddOn(IGenericEditorPluginInterface** addOn)
{
    storeIfWanted(addOn, m_addOn);
    // An editor made without an add-on stores null and still reports failure.
    return addOn && m_addOn ? S_OK : E_FAIL;
}

QWidget* contentOf(QWidget* editor)
{
    // A null editor fails the cast and comes back as null.
    const auto* window = qobject_cast<QScrollArea*>(editor);
    return window ? window->widget() : editor;
}
