#pragma once

#include "addons/common/panel/controls.h"
#include "addons/common/panel/panel_extensions.h"

#include <vector>

class ChannelStrip;
class MasterStrip;

/// The part mixer: sixteen channel strips and the master strip. It is also the front panel's switchboard,
/// which opens the window that the front panel asks for and passes page and focus on to the active panel.
class LayerIEditorExtensions : public ImageFrame, public PanelExtensions {
    Q_OBJECT

public:
    LayerIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent);

public slots:
    void openPartDetail(int part);
    void openCommonDetail();
    void openVoiceDialog(int part);
    /// `window` is a part's number from 1, or 17 for the common detail; any other stands for the mixer.
    void openGuiWindow(int window, int page, int mode);
    void remoteControlFocus(int high, int middle, int low);
    virtual IMemAPI* memapi() const { return memAPI(); }

signals:
    void partChanged(int part);
    void guiWindowChanged(int window, int page, int mode);
    void remoteFocusChanged(int high, int middle, int low);

private:
    void bind(IMemAPI& memory) override;
    void addStrip(int part);
    QWidget* activePanel() const;
    /// Connects a signal to the panel's slot of the same signature, if there is one. Panels live in other
    /// libraries, so their classes are unknown here.
    QMetaObject::Connection connectByName(const QMetaMethod& signal, const QWidget* panel) const;

    std::vector<ChannelStrip*> m_strips;
    MasterStrip* m_master;
};
