/*
 * Connects a label's double click to a request for an editor window, which is then shown and given
 * the focus. A failure at any step ends the attempt without a message.
 */
#include "widgets/editor_opener.h"

#include "interfaces/client_services.h"
#include "platform/memapi/mem_proxy.h"
#include "widgets/hotspot_label.h"

#include <QVariant>

using NS_Utilities::ButtonState;

EditorOpener::EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const QUuid& guid, int index,
                           ButtonState requiredState, int offset)
    : QObject(label)
    , m_proxy(proxy)
    , m_guid(guid)
    , m_index(index)
    , m_requiredState(requiredState)
    , m_offset(offset)
{
    // With a null label or proxy no double click is connected.
    if (label && proxy)
        connect(label, qOverload<ButtonState>(&CHotspotLabel::hotspotDoubleClicked), this,
                qOverload<ButtonState>(&EditorOpener::openAnEditor));
}

void EditorOpener::openAnEditor()
{
    openAnEditor(NS_Utilities::modifierState());
}

void EditorOpener::openAnEditor(ButtonState state)
{
    // The state must match exactly, so an extra modifier key also prevents opening.
    if ((m_requiredState != AnyState && state != m_requiredState) || !m_proxy || !m_proxy->memAPI())
        return;
    IClientServices* services = m_proxy->memAPI()->MAPI_cs();
    // Opening a window may close the one that this object lives in.
    const int channel = m_proxy->address().middle + m_offset;
    QWidget* editor = nullptr;
    if (!services || services->CS_openEditor(&m_guid, m_index, &editor, nullptr, false) != S_OK || !editor)
        return;
    // Set before show(), so the window already knows its channel when it appears.
    editor->setProperty("channel", channel);
    editor->show();
    editor->setFocus();
}
