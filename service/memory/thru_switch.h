#pragma once

#include "interfaces/host_preferences.h"

/// Keeps the host from echoing dumps back to the instrument while they are being received.
class ThruSwitch {
public:
    /// Switching back restores what the host had. False if nothing changed.
    bool TurnOffThruPort(IVDPreferences* host, bool off);

private:
    std::optional<HostMidiThru> m_saved; ///< set while thru is switched off
};
