#include "service/memory/voice_access.h"

#include "model/bulk/bulk_engine.h"
#include "model/map/memory_map.h"
#include "service/memory/instrument_layout.h"
#include "service/memory/memory_maps.h"
#include "service/memory/voice_block.h"

namespace {

// Items of a voice's library header.
constexpr int NameItem = 0;
constexpr int CategoryItem = 2;

} // namespace

std::optional<QString> VoiceAccess::GetPartVoiceText(int part, int number) const
{
    const auto [msb, lsb] = bankOfPart(part);
    return GetVoiceText(msb, lsb, number);
}

std::optional<QString> VoiceAccess::GetPartVoiceName(int part, int number) const
{
    const auto [msb, lsb] = bankOfPart(part);
    return m_maps.voiceBanks().GetVoiceName(msb, lsb, number);
}

std::optional<QString> VoiceAccess::GetPartBankName(int part) const
{
    const auto [msb, lsb] = bankOfPart(part);
    return GetShortBankName(msb, lsb);
}

std::optional<int> VoiceAccess::GetPartBankTableId(int part) const
{
    const auto [msb, lsb] = bankOfPart(part);
    return m_maps.voiceBanks().GetBankTableId(msb, lsb);
}

std::optional<QString> VoiceAccess::GetVoiceText(int msb, int lsb, int number) const
{
    return m_maps.voiceBanks().GetVoiceText(msb, lsb, number);
}

std::optional<QString> VoiceAccess::GetShortBankName(int msb, int lsb) const
{
    const auto bank = m_maps.voiceBanks().GetBankName(msb, lsb);
    return bank ? std::optional(bank->name) : std::nullopt;
}

std::optional<CVoiceBanks::BankInfo> VoiceAccess::GetNthDisplayBank(int n) const
{
    auto bank = m_maps.voiceBanks().GetNthBank(n);
    if (bank && bank->type == 0)
        bank->name = bank->secondName;
    return bank;
}

QString VoiceAccess::GetBankName(int bank) const
{
    const auto record = bankRecord(bank);
    return record ? record->name : QString();
}

bool VoiceAccess::IsBankEditable(int bank) const
{
    const auto record = bankRecord(bank);
    return record && record->editable;
}

int VoiceAccess::GetBankType(int bank) const
{
    const auto record = bankRecord(bank);
    return record ? record->kind : -1;
}

std::optional<QString> VoiceAccess::GetVoiceName(int bank, int voice) const
{
    if (!hasVoice(bank, voice))
        return std::nullopt;
    return m_maps.voiceMap()->voiceText(bank, voice);
}

std::optional<VoiceAccess::NameAndCategory> VoiceAccess::GetVoiceNameCategory(int bank, int voice) const
{
    if (!hasVoice(bank, voice))
        return std::nullopt;
    const auto text = [&](int item) {
        return m_maps.voiceMap()->GetVoiceItemText(GetBankType(bank), bank, item, voice);
    };
    return NameAndCategory{text(NameItem), text(CategoryItem)};
}

bool VoiceAccess::SetVoiceName(int bank, int voice, const QString& name)
{
    if (!hasVoice(bank, voice))
        return false;
    m_maps.voiceMap()->SetVoiceName(bank, voice, name);
    return true;
}

ByteView VoiceAccess::GetInitVoiceData(int bank) const
{
    return m_maps.voiceMap() ? m_maps.voiceMap()->GetInitVoiceData(bank) : ByteView();
}

bool VoiceAccess::InitVoice(int bank, int voice)
{
    return hasVoice(bank, voice) && !GetInitVoiceData(bank).empty()
           && m_maps.voiceMap()->InitVoice(bank, voice);
}

bool VoiceAccess::LoadToEditBuffer(int bank, int voice)
{
    CPrmCtrl* voices = m_maps.voiceMap();
    if (!voices || !voices->LoadToEditBuffer(bank, voice))
        return false;
    voices->bulk().setEditBufferVoice(bank, voice);
    return true;
}

bool VoiceAccess::StoreEditBuffer(int bank, int voice)
{
    return m_maps.voiceMap() && m_maps.voiceMap()->StoreEditBuffer(bank, voice);
}

bool VoiceAccess::MoveVoices(int bank, int first, int last, int target)
{
    if (last < first || !hasVoice(bank, first) || !hasVoice(bank, last) || target < 0
        || target + (last - first) > bankRecord(bank)->voiceCount)
        return false;
    m_maps.voiceMap()->MoveVoices(bank, first, target, last - first + 1);
    return true;
}

std::optional<Bytes> VoiceAccess::GetVoiceData(int bank, int first, int last) const
{
    if (last < first || !hasVoice(bank, first) || !hasVoice(bank, last))
        return std::nullopt;

    VoiceBlock block{bank, first, {}};
    for (int voice = first; voice <= last; ++voice) {
        block.images.push_back(m_maps.voiceMap()->GetVoiceData(bank, voice));
        if (block.images.back().empty())
            return std::nullopt;
    }
    return block.toBytes();
}

bool VoiceAccess::SetVoiceData(int bank, int voice, ByteView block)
{
    if (!hasVoice(bank, voice))
        return false;
    CPrmCtrl& voices = *m_maps.voiceMap();
    const std::size_t voiceSize = voices.GetVoiceData(bank, voice).size();
    const auto parsed = VoiceBlock::parse(block, voiceSize);
    if (!parsed || voiceSize == 0)
        return false;

    for (const ByteView image : parsed->images) {
        if (hasVoice(bank, voice))
            voices.SetVoice(bank, image, bank, voice++);
    }
    return true;
}

VoiceAccess::BankSelect VoiceAccess::bankOfPart(int part) const
{
    const auto value = [&](PartParameter parameter) {
        CPrmCtrl* multi = m_maps.multiMap();
        return multi ? multi->currentValue({ParameterMidiType, partAddress(part, parameter)}).value_or(0) : 0;
    };
    return {value(PartParameter::BankMsb), value(PartParameter::BankLsb)};
}

std::optional<BankRecord> VoiceAccess::bankRecord(int bank) const
{
    return m_maps.voiceMap() ? m_maps.voiceMap()->GetBankRecord(bank) : std::nullopt;
}

bool VoiceAccess::hasVoice(int bank, int voice) const
{
    const auto record = bankRecord(bank);
    return record && voice >= 0 && voice < record->voiceCount;
}
