/*
 * Reads from the template which parts can be soloed or muted, and by which parameter each is
 * silenced, then keeps the flags. Setting a flag sends nothing: callers ask isSilenced() for the
 * outcome, or IsPartSoundOn() before they send a parameter.
 */
#include "model/memory/part_flags.h"

#include "model/midi/message_formats.h"
#include "model/templates/element_at.h"
#include "model/templates/template_section.h"

namespace {

bool setFlag(std::vector<bool>& flags, int part, bool on)
{
    if (!hasElement(flags, part))
        return false;
    flags[part] = on;
    return true;
}

bool anySet(const std::vector<bool>& flags)
{
    return std::find(flags.begin(), flags.end(), true) != flags.end();
}

} // namespace

PartFlags PartFlags::read(const CIniFileJob& file, const CMidiFormat& formats)
{
    PartFlags flags;
    const auto section = TemplateSection::find(file, "solo_mute_info");
    // Without the section there are no flags and no parameters, so no part is ever silenced.
    if (!section)
        return flags;

    const int partCount = section->count();
    // A mode that is off leaves its list empty, which makes the setter return false and the
    // queries report no flag.
    flags.m_solo.resize(section->integer("solo_mode") != 0 ? partCount : 0);
    flags.m_mute.resize(section->integer("mute_mode") != 0 ? partCount : 0);
    const int midiType = section->integer("midi_format");
    const int addressLength = formats.requireAdrsLen(midiType);
    for (int i = 0; i < partCount; ++i) {
        if (auto fields = section->reader().readTokens(i))
            flags.m_parameters.push_back({midiType, fields->address(addressLength)});
    }
    return flags;
}

std::optional<PRM_ADDRESS> PartFlags::silencingParameter(int part) const
{
    return copyOfElement(m_parameters, part);
}

bool PartFlags::SetPartSolo(int part, bool on)
{
    return setFlag(m_solo, part, on);
}

bool PartFlags::SetPartMute(int part, bool on)
{
    return setFlag(m_mute, part, on);
}

bool PartFlags::IsPartSolo(int part) const
{
    return hasElement(m_solo, part) && m_solo[part];
}

bool PartFlags::IsPartMute(int part) const
{
    return hasElement(m_mute, part) && m_mute[part];
}

bool PartFlags::IsAnyPartSolo() const
{
    return anySet(m_solo);
}

bool PartFlags::IsAnyPartMute() const
{
    return anySet(m_mute);
}

bool PartFlags::isSilenced(int part) const
{
    // If part 0 is soloed and muted and part 1 has no flag, part 0 sounds and part 1 is silenced.
    return !IsPartSolo(part) && (IsPartMute(part) || IsAnyPartSolo());
}

bool PartFlags::IsPartSoundOn(MidiAddress address) const
{
    // An address that is no part's silencing parameter may be sent whatever the flags say.
    const auto part = indexOfElement(m_parameters, address, &PRM_ADDRESS::address);
    return !part || !isSilenced(*part);
}
