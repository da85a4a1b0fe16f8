#pragma once

#include "model/voices/voice_banks.h"
#include "platform/system/bytes.h"

class MemoryMaps;
struct BankRecord;

/// The stored voices, their banks, and the names of both. What does not exist gives false or nothing.
class VoiceAccess {
public:
    struct NameAndCategory {
        QString name;
        QString category;
    };

    explicit VoiceAccess(MemoryMaps& maps)
        : m_maps(maps)
    {
    }

    // By bank select: the part's own, or the numbers given.
    std::optional<QString> GetPartVoiceText(int part, int number) const;
    std::optional<QString> GetPartVoiceName(int part, int number) const;
    std::optional<QString> GetPartBankName(int part) const;
    std::optional<int> GetPartBankTableId(int part) const;
    std::optional<QString> GetVoiceText(int msb, int lsb, int number) const;
    std::optional<QString> GetShortBankName(int msb, int lsb) const;
    /// A bank of type 0 goes by its second name.
    std::optional<CVoiceBanks::BankInfo> GetNthDisplayBank(int n) const;

    // By bank of the voice memory.
    QString GetBankName(int bank) const;
    bool IsBankEditable(int bank) const;
    /// The kind of its voices, or -1.
    int GetBankType(int bank) const;
    /// Number, category and name in one text.
    std::optional<QString> GetVoiceName(int bank, int voice) const;
    std::optional<NameAndCategory> GetVoiceNameCategory(int bank, int voice) const;
    bool SetVoiceName(int bank, int voice, const QString& name);
    ByteView GetInitVoiceData(int bank) const;
    /// False in a bank that has no initial voice.
    bool InitVoice(int bank, int voice);

    bool LoadToEditBuffer(int bank, int voice);
    bool StoreEditBuffer(int bank, int voice);
    bool MoveVoices(int bank, int first, int last, int target);

    /// The voices as the bytes of a VoiceBlock.
    std::optional<Bytes> GetVoiceData(int bank, int first, int last) const;
    /// Writes such a block from `voice` on, as far as the bank reaches.
    bool SetVoiceData(int bank, int voice, ByteView block);

private:
    struct BankSelect {
        int msb;
        int lsb;
    };

    BankSelect bankOfPart(int part) const;
    std::optional<BankRecord> bankRecord(int bank) const;
    bool hasVoice(int bank, int voice) const;

    MemoryMaps& m_maps;
};
