/*
 * Offers one menu command that opens the Common Detail window and keeps at most one such window
 * alive. The factory at the end makes the add-on, describe() fills in the menu record, and
 * createEditor() builds the scroll view with its panel or focuses the one already open.
 */
#include "addons/common/add_on_base.h"
#include "addons/common/panel/panel_window.h"
#include "addons/commondetail/common_detail.h"
#include "interfaces/editor_windows.h"

namespace {

/// One command, for the one common detail window.
class CommonDetailAddOn final : public AddOn {
public:
    CommonDetailAddOn()
        : AddOn(WindowGuid::CommonDetail, 1)
    {
    }

private:
    bool describe(int index, COMMAND_DESC& record) const override
    {
        // The record is filled in for whatever index is asked; only the result says that 1 is the
        // sole valid command.
        fillMenuCommand(record, {.menu = {translated("&Windows"), 4},
                                 .sortKey = 4,
                                 .caption = "Common Detail",
                                 .text = translated("Common Detail"),
                                 .accelerator = translated("Ctrl+2")});
        record.flags |= CommandFlag::KeepOnClose;
        return index == 1;
    }

    QWidget* createEditor(int) override
    {
        // The QPointer turns null when the window is destroyed, so the next command builds a new
        // one.
        if (m_window) {
            m_window->setFocus();
            return nullptr;
        }
        m_window = new TVarukScrollView("CommonDetail");
        // The panel is parented to the viewport, so the scroll view has to exist first.
        m_window->setPanel(new CommonDetailIEditorExtensions(this, services(), m_window->viewport()));
        m_window->setWindowTitle(translated("Common Detail "));
        return m_window;
    }

    QPointer<TVarukScrollView> m_window;
};

} // namespace

IGenericEditorPluginInterface* varuk_kzq_factory()
{
    return new (std::nothrow) CommonDetailAddOn;
}
