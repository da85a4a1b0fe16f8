/*
 * Answers the editor's questions about single parameters and changes their values, choosing the
 * map by address. Part and receive switches take a separate path: they are states of the multi
 * map, reached through its switch methods, and not described parameters. Other addresses are
 * described by the map first, and a missing map or description leads to 0, false or no value. The
 * block queries look at the multi map alone. GetVoiceParameterData() and ResetVoiceParameterData()
 * work as a pair that keeps the multi and later brings it back.
 */
#include "service/memory/parameter_access.h"

#include "model/map/memory_map.h"
#include "model/map/switch_addresses.h"
#include "service/memory/instrument_layout.h"
#include "service/memory/memory_maps.h"

#include <utility>

namespace {

PRM_ADDRESS parameter(MidiAddress address)
{
    return {ParameterMidiType, address};
}

// In a switch address the high byte tells the group, the middle byte the part and the low byte the
// switch.
bool isSwitch(MidiAddress address)
{
    return address.high() == PartSwitchHigh || address.high() == ReceiveSwitchHigh;
}

std::optional<PRM_INFO> describe(const CPrmCtrl* map, MidiAddress address)
{
    // A missing map and an unknown address give the same empty result, so a caller that gets a
    // description may use the map without testing it.
    return map ? map->GetParamInfo(parameter(address)) : std::nullopt;
}

int numberOf(const std::optional<Bytes>& value)
{
    return value ? BigEndianToInt(*value) : 0;
}

bool switchState(CPrmCtrl& multi, MidiAddress address)
{
    const int part = address.mid();
    if (address.high() == ReceiveSwitchHigh)
        return multi.GetPartRcvSw(part, address.low());
    switch (static_cast<PartSwitch>(address.low())) {
    case PartSwitch::Mute: return multi.IsPartMute(part);
    case PartSwitch::Solo: return multi.IsPartSolo(part);
    case PartSwitch::InsertionEffect: return multi.GetPartInsertSw(part);
    }
    // Reached when the low byte names none of the part switches; such an address reads as off.
    return false;
}

void setSwitch(CPrmCtrl& multi, MidiAddress address, bool on)
{
    const int part = address.mid();
    if (address.high() == ReceiveSwitchHigh) {
        multi.SetPartRcvSw(part, address.low(), on);
        return;
    }
    // A low byte that names none of these changes nothing, and SetValue() still answers true.
    switch (static_cast<PartSwitch>(address.low())) {
    case PartSwitch::Mute: multi.SetPartMute(part, on, true); break;
    case PartSwitch::Solo: multi.SetPartSolo(part, on, true); break;
    case PartSwitch::InsertionEffect: multi.SetPartInsertSw(part, on); break;
    }
}

} // namespace

int ParameterAccess::GetValue(MidiAddress address) const
{
    CPrmCtrl* map = m_maps.mapOf(address);
    if (!map)
        return 0;
    return isSwitch(address) ? switchState(*map, address) : map->currentValue(parameter(address)).value_or(0);
}

int ParameterAccess::GetMinValue(MidiAddress address) const
{
    // The range of a switch is 0 to 1 and needs no map, so it is known even before the maps are
    // loaded.
    if (isSwitch(address))
        return 0;
    const CPrmCtrl* map = m_maps.mapOf(address);
    const auto info = describe(map, address);
    return info ? numberOf(map->GetMinValue(parameter(address), info->minimum)) : 0;
}

int ParameterAccess::GetMaxValue(MidiAddress address) const
{
    if (isSwitch(address))
        return 1;
    const CPrmCtrl* map = m_maps.mapOf(address);
    const auto info = describe(map, address);
    return info ? numberOf(map->GetMaxValue(parameter(address), info->maximum)) : 0;
}

bool ParameterAccess::IsValidAddress(MidiAddress address) const
{
    const CPrmCtrl* map = m_maps.mapOf(address);
    return isSwitch(address) || (map && map->IsValidAddress(parameter(address)));
}

bool ParameterAccess::SetValue(MidiAddress address, int value)
{
    if (!isSwitch(address))
        return SetParamValue(address, value);
    if (!m_maps.multiMap())
        return false;
    // Any value but 0 turns the switch on: 1 and 127 do the same.
    setSwitch(*m_maps.multiMap(), address, value != 0);
    return true;
}

bool ParameterAccess::SetParamValue(MidiAddress address, int value)
{
    CPrmCtrl* map = m_maps.mapOf(address);
    return map && map->edit(parameter(address), value, EditOrigin::Service);
}

std::optional<QString> ParameterAccess::ValueToText(MidiAddress address, int value) const
{
    const CPrmCtrl* map = m_maps.mapOf(address);
    const auto info = describe(map, address);
    // The map takes the value as bytes, as many as the parameter occupies.
    return info ? map->ValueToText(parameter(address), IntToBigEndian(value, info->size)) : std::nullopt;
}

std::optional<QString> ParameterAccess::GetParamName(MidiAddress address) const
{
    const auto info = describe(m_maps.mapOf(address), address);
    if (!info)
        return std::nullopt;
    // A drum key that plays a whole voice, not a wave, has no equalizer of its own.
    const bool unusedEqualizer =
        address.high() == DrumKeyEqHigh && address.low() <= LastDrumKeyEqLow
        && GetValue({DrumKeyHigh, address.mid(), DrumKeySourceLow}) == DrumKeyPlaysVoice;
    // An empty name means that the parameter exists but is not to be shown, unlike the missing
    // result above for an unknown address.
    return info->dispStyle == NoDisplayStyle || unusedEqualizer ? QString() : info->name.trimmed();
}

std::optional<bool> ParameterAccess::HasParamDisplay(MidiAddress address) const
{
    // A part whose voice has no sustain level has no use for the pedal either.
    const bool sustainSwitch = address == receiveSwitchAddress(address.mid(), SustainReceiveSwitch);
    // From here on the question is about the part's filter sustain, whose display style decides
    // for the switch.
    if (sustainSwitch)
        address = partAddress(address.mid(), PartParameter::FilterSustain);
    if (const auto info = describe(m_maps.mapOf(address), address))
        return info->dispStyle != NoDisplayStyle;
    // Without a description of the filter sustain the pedal switch is shown; any other address
    // without a description is unknown.
    return sustainSwitch ? std::optional(true) : std::nullopt;
}

int ParameterAccess::GetBlockCount() const
{
    return m_maps.multiMap() ? m_maps.multiMap()->memory().GetBlockCount() : 0;
}

int ParameterAccess::GetBlockParamCount(int block) const
{
    return GetBlockUpdateInfo(block).paramCount;
}

std::optional<MidiAddress> ParameterAccess::GetBlockParamAddress(int block, int n) const
{
    return m_maps.multiMap() ? m_maps.multiMap()->memory().GetParamAddressByIndex(block, n) : std::nullopt;
}

BlockUpdateInfo ParameterAccess::GetBlockUpdateInfo(int block) const
{
    return m_maps.multiMap() ? m_maps.multiMap()->GetBlockUpdateInfo(block) : BlockUpdateInfo{};
}

int ParameterAccess::GetBlockByteFlags(int block, int offset) const
{
    // With all bits set, a test for any flag succeeds, whatever the offset.
    constexpr int AllFlags = -1;
    if (block == PartSwitchHigh || block == ReceiveSwitchHigh)
        return AllFlags;
    return m_maps.multiMap() ? m_maps.multiMap()->GetBlockByteFlag(block, offset) : 0;
}

void ParameterAccess::GetVoiceParameterData()
{
    // Without a multi map, what was kept before stays.
    if (const CPrmCtrl* multi = m_maps.multiMap())
        m_keptMulti = multi->voiceMemory().GetVoiceParameterData(MultiBank);
}

bool ParameterAccess::ResetVoiceParameterData()
{
    CPrmCtrl* multi = m_maps.multiMap();
    if (!multi)
        return false;

    // Taking the kept multi out makes it good for one reset. A second call without a new
    // GetVoiceParameterData() restores nothing and answers false.
    const auto kept = std::exchange(m_keptMulti, std::nullopt);
    const bool changes = kept && kept != multi->voiceMemory().GetVoiceParameterData(MultiBank);
    // An unchanged multi is not written back, which spares the memory a new start.
    if (changes) {
        multi->voiceMemory().SetEditBufferImage(MultiBank, *kept);
        // Must follow the new edit buffer image, as it does when a document is loaded.
        multi->InitMemory();
    }
    // Runs for every part even if nothing was restored. The value read is dropped, so the call is
    // there for its effect, and armCopySend() has to come before each one.
    for (int part = 0; part < PartCount; ++part) {
        multi->armCopySend();
        multi->GetParamData(parameter(partAddress(part, PartParameter::Program)));
    }
    return changes;
}
