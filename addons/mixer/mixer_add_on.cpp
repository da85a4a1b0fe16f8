/*
 * Offers the part mixer to the host as a single menu command and builds its window on demand. A
 * guarded pointer remembers the window, so a further request focuses it instead of building a
 * second one.
 */
#include "addons/common/add_on_base.h"
#include "addons/common/panel/panel_window.h"
#include "addons/mixer/mixer_panel.h"
#include "interfaces/editor_windows.h"

#include <QPointer>

namespace {

/// One command, for the one mixer window, which opens at start and is only hidden when it is closed.
class LayerAddOn final : public AddOn {
public:
    LayerAddOn()
        : AddOn(WindowGuid::Mixer, 1)
    {
    }

private:
    bool describe(int index, COMMAND_DESC& record) const override
    {
        fillMenuCommand(record, {.menu = {translated("&Windows"), 4},
                                 .sortKey = 3,
                                 .caption = "Part Mixer",
                                 .text = translated("Part Mixer"),
                                 .accelerator = translated("Ctrl+1")});
        record.flags |= CommandFlag::KeepOnClose | CommandFlag::OpenAtStart;
        // The record is filled in for any index; the result alone tells that command 1 is the one
        // that exists.
        return index == 1;
    }

    QWidget* createEditor(int) override
    {
        // QPointer turns null when the window is destroyed, and the next request then builds a new
        // one. Null is returned for an existing window because no editor was created.
        if (m_window) {
            m_window->setFocus();
            return nullptr;
        }
        m_window = new TVarukScrollView;
        m_window->setClosable(false);
        auto* panel = new LayerIEditorExtensions(this, services(), m_window->viewport());
        panel->setObjectName(translated("Channels"));
        panel->setBackground("varuk_MainMixerView.png");
        m_window->setPanel(panel);
        m_window->setWindowTitle(translated("Part Mixer"));
        return m_window;
    }

    QPointer<TVarukScrollView> m_window;
};

} // namespace

IGenericEditorPluginInterface* varuk_kzq_factory()
{
    // A failed allocation gives null instead of an exception.
    return new (std::nothrow) LayerAddOn;
}
