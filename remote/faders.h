#pragma once

#include "remote/description/description.h"

class ParameterValues;
class SurfaceDisplay;
struct SurfaceContext;

/// Keeps the nine motor faders and the volumes in step, both ways. A channel is a part or the master.
class SurfaceFaders {
public:
    SurfaceFaders(const SurfaceContext& context, ParameterValues& values, SurfaceDisplay& display);

    /// Only notes the position: ProcessPending() writes it.
    void OnFaderMove(int fader, int lsb, int msb);
    void noteBankChange() { m_bankChanged = true; }
    void ProcessPending();

    /// True if the parameter is a fader's.
    bool FollowFaderParam(MidiAddress changed, int value);
    void ReadFadersFromParams();
    void SendAllFaders() const;
    void clearParts();

private:
    struct Fader {
        /// 0 to 1023.
        int position = 0;
        /// Moved by hand, and not yet written to its parameter.
        bool pending = false;
    };

    Fader* faderOf(int channel);
    std::optional<PRM_ADDRESS> parameterOf(int channel) const;
    std::optional<int> channelOf(MidiAddress address) const;
    void readFader(int channel);
    void WriteFaderParam(int channel, const Fader& fader);
    void SendFader(int number, const Fader& fader) const;
    void showValue(int part);

    const SurfaceContext& m_context;
    ParameterValues& m_values;
    SurfaceDisplay& m_display;
    std::vector<Fader> m_parts;
    Fader m_master;
    bool m_bankChanged = false;
    /// The bank whose positions were sent last after a change of bank.
    int m_sentBank = 0;
};
