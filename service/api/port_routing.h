#pragma once

#include "platform/com/unknown.h"
#include "platform/transport/midi_transport.h"

#include <array>

class IPrefsQuery;
class VarukIMemAPI;

/// The service's two port pairs: attaches them to the maps, connects them as the preferences, the settings or
/// the host say, and routes what comes in. Safe from any thread: its state is under the interface mutex.
class PortRouting {
public:
    explicit PortRouting(VarukIMemAPI& service)
        : m_service(service)
    {
    }

    /// Null for a pair that is not attached, or that does not exist.
    TMIDIProxyInOut* pair(int index) const;
    /// Null detaches: nothing is sent through the old pair afterwards. The pairs are not owned.
    void attach(int index, TMIDIProxyInOut* ports);
    /// True if a port of that PortDirection is chosen for the instrument, and the host has it.
    bool isInstrumentConnected(int direction) const;

    /// Fills the preferences that are still empty from the settings, and connects both pairs by them.
    void readSettings();
    /// Connects the front panel's pair to the ports that the host has assigned to it, if any.
    void rerouteRemotePorts();

    void send(ByteView message);
    void receiveFromSurface(ByteView message);

private:
    void connectAsPreferred(int index, IPrefsQuery& prefs);
    void readSurfaceMode();

    VarukIMemAPI& m_service;
    std::array<TMIDIProxyInOut*, PortPair::Count> m_pairs{};
};
