#pragma once

#include <QString>

#include <optional>
#include <vector>

class CPrmCtrl;

/// The banks that a part can select, in the order of parts.ini, and the names of their voices. A bank is
/// found by its bank-select numbers; of two with the same numbers the first counts.
///
/// Owned by the synthesizer memory. It reads the voice memory, so it shares the map's serialisation.
class CVoiceBanks {
public:
    struct BankInfo {
        QString name;
        QString secondName;
        int type = 0;
        int msb = 0;
        int lsb = 0;
        /// A category of the voice memory, or else the display-style table that names the voices.
        int table = 0;

        bool isInVoiceMemory() const { return type == 1; }
    };

    struct BankName {
        QString name;
        int position = 0;
    };

    /// The voice map must outlive the list. A failure leaves the list as it was.
    bool Load(const CPrmCtrl& voiceMap);

    int count() const { return static_cast<int>(m_banks.size()); }
    std::optional<BankInfo> GetNthBank(int position) const;
    std::optional<BankName> GetBankName(int msb, int lsb) const;
    std::optional<int> GetBankTableId(int msb, int lsb) const;

    /// Number, category and name of a stored voice; number and name of any other. Voices count from 0.
    std::optional<QString> GetVoiceText(int msb, int lsb, int number) const;
    std::optional<QString> GetVoiceName(int msb, int lsb, int number) const;
    /// Of a bank named by a table: up to the last program that has a name. 0 if there is no such bank.
    int GetVoiceCount(int msb, int lsb) const;

private:
    const BankInfo* find(int msb, int lsb) const;
    QString tableName(const BankInfo& bank, int number) const;

    std::vector<BankInfo> m_banks;
    const CPrmCtrl* m_map = nullptr;
};
