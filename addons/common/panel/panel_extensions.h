#pragma once

#include "addons/common/editor_extensions.h"

#include <map>
#include <tuple>

/// What the three panels have in common beyond other editors: they are bound once to the memory, and the
/// front panel can put the focus on the control of an address.
class PanelExtensions : public EditorExtensions {
public:
    int EX_setMemAPI(IMemAPI* memory) final;

protected:
    PanelExtensions(QWidget& panel, IGenericEditorPluginInterface* addOn, IClientServices* services);
    ~PanelExtensions() = default;

    /// Connects the controls and creates the notifiers; those for an earlier memory are gone.
    virtual void bind(IMemAPI& memory) = 0;
    /// To be called again when the controls have been given other addresses.
    void indexControls();
    /// Leaves the focus alone if it is on a control of that address, or if the panel has none.
    void focusControl(int high, int middle, int low) const;

private:
    using Address = std::tuple<int, int, int>;

    QWidget& m_panel;
    std::map<Address, QWidget*> m_controlByAddress;
};
