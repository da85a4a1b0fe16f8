// CPrmCtrl: a part takes over parameters of the voice that it selects.

#include "model/map/memory_map.h"

#include <QScopeGuard>

// The result is false if the address triggers no copy, the data is empty, the part's bank select
// is not stored, or the rules have no bank or copy set for it. Past those checks it is true, even
// if some pairs found no source value.
bool CPrmCtrl::ApplyPrmCopy(const PRM_ADDRESS& address, ByteView data)
{
    // Disarmed on every way out, or the next program change would send instead of copying.
    const auto disarm = qScopeGuard([this] { m_copySendArmed = false; });

    const auto part = m_copyRules.FindTrigger(address);
    const auto select = part ? bankSelectOf(*part) : std::nullopt;
    if (!select || data.empty())
        return false;
    const auto bank = m_copyRules.GetVoiceBank(select->msb, select->lsb);
    const auto set = m_copyRules.FindCopySet(select->msb, select->lsb);
    if (!bank || !set)
        return false;

    // Just the last byte counts as the program: data 00 05 selects program 5.
    const int program = data.back();
    for (const CopyPair& pair : m_copyRules.GetCopyList(*set, *part))
        CopyVoiceParam(*bank, program, pair);
    return true;
}

// Works in one of two directions. Armed, it sends what is already stored at the destination;
// otherwise it stores the voice's value there. The notification goes out in both cases, even if
// the voice has no such parameter.
void CPrmCtrl::CopyVoiceParam(int bank, int program, const CopyPair& pair)
{
    if (!m_voiceMap)
        return;
    NotifyParamChanged(pair.destination.address);
    if (m_copySendArmed)
        sendCurrentData(pair.destination);
    else if (const auto source = m_voiceMap->voiceMemory().FindVoiceParam(bank, program, pair.source.address))
        SetParamData(pair.destination, source->param, {});
}

// Acts on a part whose bank select is stored but names no voice bank. Such a part goes to copy
// bank 0, program 0, and takes over that voice's parameters. True means that the part was moved.
bool CPrmCtrl::NormalisePartBank(const PRM_ADDRESS& trigger)
{
    const auto part = m_copyRules.FindTrigger(trigger);
    const auto select = part ? bankSelectOf(*part) : std::nullopt;
    const auto firstBank = m_copyRules.GetCopyBank(0);
    if (!select || !firstBank || !IsValidAddress(trigger)
        || m_copyRules.GetVoiceBank(select->msb, select->lsb))
        return false;

    const auto storeAndSend = [this](const PRM_ADDRESS& parameter, int number) {
        // The number takes the byte count of the value it replaces, so the parameter keeps its
        // size.
        m_memory.SetParamData(parameter, IntToBigEndian(number, m_memory.GetParamData(parameter).size()), {});
        sendCurrentData(parameter);
    };
    // Both addresses exist here, since bankSelectOf() gives no value without them. The bank bytes
    // must be stored before ApplyPrmCopy() runs, because it reads them back from memory to find
    // the voice.
    storeAndSend(*m_copyRules.GetBankMsbAddress(*part), firstBank->MSB);
    storeAndSend(*m_copyRules.GetBankLsbAddress(*part), firstBank->LSB);
    storeAndSend(trigger, 0);
    ApplyPrmCopy(trigger, m_memory.GetParamData(trigger));
    return true;
}

bool CPrmCtrl::CheckPartBanks()
{
    bool anyMoved = false;
    for (const PRM_ADDRESS& trigger : m_copyRules.triggers()) {
        if (!IsValidAddress(trigger))
            break;
        // With |= the call is made for every trigger reached, even once a part has moved; a
        // short-circuiting || would skip the later parts.
        anyMoved |= NormalisePartBank(trigger);
    }
    return anyMoved;
}

// A missing address is treated like a parameter without data: unless both bytes can be read, there
// is no bank select. Of longer data the last byte is taken.
std::optional<CPrmCtrl::BankSelect> CPrmCtrl::bankSelectOf(int part) const
{
    const auto dataAt = [this](const std::optional<PRM_ADDRESS>& parameter) {
        return parameter ? m_memory.GetParamData(*parameter) : ByteView();
    };
    const ByteView msb = dataAt(m_copyRules.GetBankMsbAddress(part));
    const ByteView lsb = dataAt(m_copyRules.GetBankLsbAddress(part));
    if (msb.empty() || lsb.empty())
        return std::nullopt;
    return BankSelect{msb.back(), lsb.back()};
}

void CPrmCtrl::sendCurrentData(const PRM_ADDRESS& parameter) const
{
    const ByteView data = m_memory.GetParamData(parameter);
    // Nothing is sent for a parameter without data or for a part whose sound is off; the stored
    // value stays untouched either way.
    if (!data.empty() && m_memory.parts().IsPartSoundOn(parameter.address))
        CMidiCtrl(*this).SendParam(parameter.midiType, parameter.address, data);
}
