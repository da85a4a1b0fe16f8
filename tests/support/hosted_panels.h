#pragma once

#include "platform/memapi/mem_api.h"
#include "tests/support/hosted_editor.h"

class IClientServices;

/// The editor in the real host, with the ways to its panels and its memory.
class HostedPanels : public HostedEditor {
public:
    /// With a listener, the surface is connected as by connectSurface(). `prepare` may change the
    /// installation before the editor starts.
    explicit HostedPanels(std::function<void(ByteView)> surfaceListener = nullptr,
                          const std::function<void(TemporaryInstallation&)>& prepare = nullptr);

    IClientServices& services();
    /// Opens or activates a window, and returns the panel in it.
    QWidget& open(const QUuid& addOn, int index);
    /// The panel of the active window, or null.
    QWidget* activePanel();

    /// Asks the instrument for its multi, or for its presets, and waits until they are in the memory.
    void receiveMulti();
    void receivePresets();

    /// `name` is a named address; `part` stands in for its "FE".
    NAMED_ADRS_ITEM address(const QString& name, int part = 0);
    int value(const NAMED_ADRS_ITEM& address);
    void set(const NAMED_ADRS_ITEM& address, int value);
    QString text(const NAMED_ADRS_ITEM& address, int kind);

private:
    void receive(const char* request);
};

/// Clicks a detail panel's tab.
void showPage(QWidget& panel, int page);
