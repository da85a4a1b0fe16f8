#pragma once

#include "model/midi/address.h"

#include <QString>

#include <optional>

class CMidiFormat;
class TemplateSection;

/// A bank whose voices hand parameters to the part that selects them.
struct BANK_INFO {
    std::uint8_t MSB = 0;
    std::uint8_t LSB = 0;
    /// The bank of the voice map's voice memory.
    int voiceBank = 0;
    /// The name of its copy set.
    QString info;
};

struct CopyPair {
    PRM_ADDRESS source;      ///< in the voice
    PRM_ADDRESS destination; ///< in the part
};

/// A copy set: the pairs for the first part, and the steps from one part to the next.
struct COPY_PRM_DATA {
    QString name;
    MidiAddress sourceStep;
    MidiAddress destinationStep;
    std::vector<CopyPair> pairs;
};

/// What a part takes over from a voice when its program, the trigger, is written. Constant once loaded.
class CCopyPrmInfo {
public:
    /// False only if the template cannot be read: with faulty rules nothing is copied.
    bool Load(const QString& templatePath, const CMidiFormat& formats);
    /// Forgets the parts and the copy sets.
    void Clear();

    /// One for each part.
    const std::vector<PRM_ADDRESS>& triggers() const { return m_triggers; }
    /// The part whose trigger this is.
    std::optional<int> FindTrigger(const PRM_ADDRESS& address) const;
    std::optional<PRM_ADDRESS> GetBankMsbAddress(int part) const;
    std::optional<PRM_ADDRESS> GetBankLsbAddress(int part) const;

    std::optional<BANK_INFO> GetBank(int index) const;
    std::optional<BANK_INFO> GetCopyBank(int index) const { return GetBank(index); }
    std::optional<int> GetVoiceBank(std::uint8_t msb, std::uint8_t lsb) const;
    std::optional<int> FindCopySet(std::uint8_t msb, std::uint8_t lsb) const;
    /// Empty if there is no such set.
    std::vector<CopyPair> GetCopyList(int set, int part) const;

private:
    void read(const TemplateSection& section, const CMidiFormat& formats);
    const BANK_INFO* findBank(std::uint8_t msb, std::uint8_t lsb) const;

    std::vector<PRM_ADDRESS> m_bankMsbs;
    std::vector<PRM_ADDRESS> m_bankLsbs;
    std::vector<PRM_ADDRESS> m_triggers;
    std::vector<BANK_INFO> m_banks;
    std::vector<COPY_PRM_DATA> m_sets;
};
