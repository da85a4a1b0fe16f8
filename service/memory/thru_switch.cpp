#include "service/memory/thru_switch.h"

bool ThruSwitch::TurnOffThruPort(IVDPreferences* host, bool off)
{
    if (!host || off == m_saved.has_value())
        return false;

    const auto before = off ? host->read<HostMidiThru>() : m_saved;
    if (!before)
        return false;
    HostMidiThru wanted = *before;
    if (off)
        wanted.enabled = 0;
    if (!host->write(wanted))
        return false;
    m_saved = off ? before : std::nullopt;
    return true;
}
