#pragma once

#include "model/midi/address.h"

#include <optional>

class CIniFileJob;
class CMidiFormat;

/// Which parts are soloed and muted. The instrument knows neither: the editor silences a part by sending one
/// of its parameters as zeros.
class PartFlags {
public:
    /// Throws TemplateError.
    static PartFlags read(const CIniFileJob& file, const CMidiFormat& formats);

    /// The parts that have a parameter to be silenced with.
    int GetPartCount() const { return static_cast<int>(m_parameters.size()); }
    std::optional<PRM_ADDRESS> silencingParameter(int part) const;

    /// The parts that have a solo or a mute flag.
    int flagCount() const { return static_cast<int>(std::max(m_solo.size(), m_mute.size())); }
    /// False if the template gives the part no such flag.
    bool SetPartSolo(int part, bool on);
    bool SetPartMute(int part, bool on);
    bool IsPartSolo(int part) const;
    bool IsPartMute(int part) const;
    bool IsAnyPartSolo() const;
    bool IsAnyPartMute() const;

    /// A soloed part sounds even if it is muted, and silences all parts that are not soloed.
    bool isSilenced(int part) const;
    /// False for the silencing parameter of a silenced part: sending it would make the part sound.
    bool IsPartSoundOn(MidiAddress address) const;

private:
    /// Empty while the template has the mode off.
    std::vector<bool> m_solo;
    std::vector<bool> m_mute;
    std::vector<PRM_ADDRESS> m_parameters;
};
