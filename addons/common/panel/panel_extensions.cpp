/*
 * Ties a panel to one memory at a time and finds its controls by address. When the memory changes,
 * EX_setMemAPI drops the old notifiers, lets the derived class bind and then rebuilds the address
 * map. focusControl relies on that map.
 */
#include "addons/common/panel/panel_extensions.h"

#include "platform/memapi/simple_notifier.h"
#include "widgets/text_slider.h"

#include <QApplication>

#include <optional>

namespace {

// A null widget gives no address either, so the application's focus widget can be passed
// unchecked.
std::optional<std::tuple<int, int, int>> addressOf(const QWidget* widget)
{
    const auto* proxy = dynamic_cast<const TMemProxy*>(widget);
    if (!proxy || !proxy->isConnected())
        return std::nullopt;
    return {{proxy->address().high, proxy->address().middle, proxy->address().low}};
}

} // namespace

PanelExtensions::PanelExtensions(QWidget& panel, IGenericEditorPluginInterface* addOn,
                                 IClientServices* services)
    : EditorExtensions(addOn, services)
    , m_panel(panel)
{
}

int PanelExtensions::EX_setMemAPI(IMemAPI* memory)
{
    if (memory == memAPI())
        return S_OK;
    // Must precede bind, whose implementation reads the new memory through memAPI().
    EditorExtensions::EX_setMemAPI(memory);
    // Searches the whole tree, including notifiers that belong to single controls. After bind it
    // would delete the new ones as well.
    qDeleteAll(m_panel.findChildren<CSimpleNotifier*>());
    if (memory)
        bind(*memory);
    indexControls();
    return S_OK;
}

void PanelExtensions::indexControls()
{
    // If several widgets share an address, emplace keeps the first one found.
    m_controlByAddress.clear();
    for (QWidget* widget : m_panel.findChildren<QWidget*>()) {
        // A value cell is found through its dial.
        if (const auto address = addressOf(widget); address && !qobject_cast<CTextSlider*>(widget))
            m_controlByAddress.emplace(*address, widget);
    }
}

void PanelExtensions::focusControl(int high, int middle, int low) const
{
    const Address address{high, middle, low};
    const auto found = m_controlByAddress.find(address);
    // No address differs from every address, so the focus also moves when nothing has it. A
    // value's text slider counts as being on the address, although the map leaves it out.
    if (services() && found != m_controlByAddress.end() && addressOf(QApplication::focusWidget()) != address)
        found->second->setFocus();
}
