// CPrmCtrl: mute, solo, and the switches that are single bits of a parameter.

#include "model/map/memory_map.h"
#include "model/map/switch_addresses.h"
#include "model/midi/instrument_addresses.h"

#include <bit>

namespace {

// As the default for `mostOn` this sets no limit: if 32 bits are set, the wanted one is among
// them.
constexpr int BitsOfValue = 32;
constexpr int InsertionEffectCount = 8;
constexpr int ReceiveSwitchesPerParameter = 8;

/// One bit of a parameter's value.
struct SwitchBit {
    PRM_ADDRESS parameter;
    unsigned mask;
};

// All parts share one parameter, with the part as bit number: part 3 has mask 8. The range check
// also keeps the shift defined, which it is not for 32 or more.
std::optional<SwitchBit> insertionSwitch(int part)
{
    if (part < 0 || part >= BitsOfValue)
        return std::nullopt;
    return SwitchBit{{ParameterMidiType, InsertionSwitches}, 1U << part};
}

// Eight switches are packed into each parameter, lowest bit first. Number 10 is in the second one
// (10 / 8 = 1) with mask 4 (10 % 8 = 2). A negative number must be refused, as it would make a
// negative shift.
std::optional<SwitchBit> receiveSwitch(int part, int number)
{
    if (part < 0 || part > 0xFF || number < 0 || number > 0xFF)
        return std::nullopt;
    return SwitchBit{
        {ParameterMidiType,
         {PartHigh, part,
          static_cast<int>(PartParameter::FirstReceiveSwitches) + number / ReceiveSwitchesPerParameter}},
        1U << number % ReceiveSwitchesPerParameter};
}

// A switch out of range and a parameter without a value both read as off.
bool isOn(CPrmCtrl& map, const std::optional<SwitchBit>& bit)
{
    return bit && (map.currentValue(bit->parameter).value_or(0) & bit->mask) != 0;
}

/// The parameter's value with the bit switched. With `mostOn` bits set already, switching on leaves the value
/// as it is.
std::optional<int> switched(CPrmCtrl& map, const SwitchBit& bit, bool on, int mostOn = BitsOfValue)
{
    // Without a current value there are no neighbouring bits to preserve, so nothing is given back
    // to store.
    const auto value = map.currentValue(bit.parameter);
    if (!value)
        return std::nullopt;
    auto bits = static_cast<unsigned>(*value);
    if (!on)
        bits &= ~bit.mask;
    else if (std::popcount(bits) < mostOn)
        bits |= bit.mask;
    return static_cast<int>(bits);
}

} // namespace

// While any part is soloed, a mute is recorded but not sent; SetPartSolo() sends the state of all
// parts when the last solo goes. The LED and the notification follow on each call, whether or not
// the flag changed.
void CPrmCtrl::SetPartMute(int part, bool on, bool send)
{
    PartFlags& parts = m_memory.parts();
    if (parts.SetPartMute(part, on) && send && !parts.IsAnyPartSolo())
        m_memory.SendPartMute(part, on);
    if (surface())
        surface()->SetMuteLed(part, on);
    NotifyParamChanged(partSwitchAddress(part, PartSwitch::Mute));
}

void CPrmCtrl::SetPartSolo(int part, bool on, bool send)
{
    PartFlags& parts = m_memory.parts();
    // Must be read before the flag changes, as the test below compares before and after. Going
    // from one solo to two, both are true and just this part is sent, unmuted. Going from none to
    // one, or from one to none, one of them is false and all parts are sent.
    const bool anySoloBefore = parts.IsAnyPartSolo();
    if (parts.SetPartSolo(part, on) && send) {
        // The first solo to come and the last to go concern every part.
        if (anySoloBefore && parts.IsAnyPartSolo())
            m_memory.SendPartMute(part, !on);
        else
            SendAllPartsMute();
    }
    if (surface())
        surface()->SetSoloLed(part, on);
    NotifyParamChanged(partSwitchAddress(part, PartSwitch::Solo));
}

// Changes flags and LEDs but sends nothing, so a caller that wants the instrument to follow has to
// call SendAllPartsMute() afterwards.
void CPrmCtrl::SetAllPartsMute(bool on)
{
    for (int part = 0; part < m_memory.parts().flagCount(); ++part)
        SetPartMute(part, on, false);
}

void CPrmCtrl::SetAllPartsSolo(bool on)
{
    for (int part = 0; part < m_memory.parts().flagCount(); ++part)
        SetPartSolo(part, on, false);
}

// Sends the outcome of mute and solo together for each part, silent or not, so parts that have
// become audible are switched back on too.
void CPrmCtrl::SendAllPartsMute()
{
    const PartFlags& parts = m_memory.parts();
    for (int part = 0; part < parts.GetPartCount(); ++part)
        m_memory.SendPartMute(part, parts.isSilenced(part));
}

void CPrmCtrl::RefreshPartSwitches()
{
    // Has to be asked before the flags are cleared, or it would be false each time and the
    // instrument would keep its old mutes.
    const bool anyWasSet = m_memory.parts().IsAnyPartSolo() || m_memory.parts().IsAnyPartMute();
    SetAllPartsSolo(false);
    SetAllPartsMute(false);
    if (anyWasSet)
        SendAllPartsMute();
}

bool CPrmCtrl::GetPartInsertSw(int part)
{
    return isOn(*this, insertionSwitch(part));
}

// With eight insertion switches on, a ninth leaves the value unchanged, while switching off still
// works. Listeners get the address of this part's switch, not that of the parameter, which holds
// other parts' bits as well.
void CPrmCtrl::SetPartInsertSw(int part, bool on)
{
    const auto bit = insertionSwitch(part);
    const auto value = bit ? switched(*this, *bit, on, InsertionEffectCount) : std::nullopt;
    if (value && storeValue(bit->parameter, *value))
        NotifyParamChanged(partSwitchAddress(part, PartSwitch::InsertionEffect));
}

bool CPrmCtrl::GetPartRcvSw(int part, int number)
{
    return isOn(*this, receiveSwitch(part, number));
}

// Unlike the insertion switches, these have no limit on how many may be on.
void CPrmCtrl::SetPartRcvSw(int part, int number, bool on)
{
    const auto bit = receiveSwitch(part, number);
    const auto value = bit ? switched(*this, *bit, on) : std::nullopt;
    if (value && storeValue(bit->parameter, *value))
        NotifyParamChanged(receiveSwitchAddress(part, number));
}
