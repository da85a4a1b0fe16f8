/*
 * Lists the banks of parts.ini and looks up their voices. Load() fills m_banks; the lookups by
 * bank-select numbers go through find() and, for voices, then ask m_map, either for a stored
 * category or for a style table. m_map is null until Load(), but it is used only once a bank has
 * been found, which needs a loaded list.
 */
#include "model/voices/voice_banks.h"

#include "model/map/memory_map.h"
#include "model/templates/element_at.h"
#include "model/templates/template_section.h"

#include <QStringList>

namespace {

// The order of the fields in a line; a line with fewer than FieldCount of them is dropped.
enum Field { Type, SecondName, Name, Table, Msb, Lsb, FieldCount };

constexpr int NumberWidth = 3;
constexpr int ProgramCount = 128;

} // namespace

bool CVoiceBanks::Load(const CPrmCtrl& voiceMap)
{
    m_map = &voiceMap;
    CIniFileJob file(instrumentFolder() + "/parts.ini");
    const auto count = file.SelectSection("VoiceSelectType0") ? file.ReadInt("CategoryNum") : std::nullopt;
    if (!count || *count > TemplateSection::LargestCount)
        return false;

    m_banks.clear();
    // Keys count from 1. A missing one reads as an empty line and adds no bank, so a bank's
    // position can be lower than its key less one.
    for (int key = 1; key <= *count; ++key) {
        const QString line = fromTemplateText(file.ReadString(key).value_or(""));
        // An empty field does not hold its place: "1,,Piano,3,0,5" has five fields and is dropped.
        const QStringList fields = line.split(',', Qt::SkipEmptyParts);
        if (fields.size() >= FieldCount) {
            m_banks.push_back({fields[Name], fields[SecondName], fields[Type].toInt(), fields[Msb].toInt(),
                               fields[Lsb].toInt(), fields[Table].toInt()});
        }
    }
    return true;
}

std::optional<CVoiceBanks::BankInfo> CVoiceBanks::GetNthBank(int position) const
{
    return copyOfElement(m_banks, position);
}

std::optional<CVoiceBanks::BankName> CVoiceBanks::GetBankName(int msb, int lsb) const
{
    const BankInfo* bank = find(msb, lsb);
    if (!bank)
        return std::nullopt;
    // find() points into m_banks, so the distance from its start is the position.
    return BankName{bank->name, static_cast<int>(bank - m_banks.data())};
}

std::optional<int> CVoiceBanks::GetBankTableId(int msb, int lsb) const
{
    const BankInfo* bank = find(msb, lsb);
    return bank ? std::optional(bank->table) : std::nullopt;
}

std::optional<QString> CVoiceBanks::GetVoiceText(int msb, int lsb, int number) const
{
    const BankInfo* bank = find(msb, lsb);
    if (!bank)
        return std::nullopt;
    if (bank->isInVoiceMemory())
        return m_map->voiceText(bank->table, number);
    // Number 4 shows as "  5 " and the name. The wider type keeps the + 1 from overflowing at the
    // largest int.
    return QString::number(qint64{number} + 1).rightJustified(NumberWidth) + ' ' + tableName(*bank, number);
}

std::optional<QString> CVoiceBanks::GetVoiceName(int msb, int lsb, int number) const
{
    const BankInfo* bank = find(msb, lsb);
    if (!bank)
        return std::nullopt;
    if (!bank->isInVoiceMemory()) {
        const QString name = tableName(*bank, number);
        return name.isEmpty() ? std::nullopt : std::optional(name);
    }
    const auto record = m_map->GetBankRecord(bank->table);
    if (!record || number < 0 || number >= record->voiceCount)
        return std::nullopt;
    return m_map->GetVoiceItemText(record->kind, bank->table, HeaderItem::Name, number);
}

int CVoiceBanks::GetVoiceCount(int msb, int lsb) const
{
    const BankInfo* bank = find(msb, lsb);
    if (!bank)
        return 0;
    if (bank->isInVoiceMemory())
        return m_map->GetBankRecord(bank->table).value_or(BankRecord()).voiceCount;

    // Only the unnamed tail is cut off: with names at 0, 1 and 5 the count is 6.
    int count = ProgramCount;
    while (count > 0 && tableName(*bank, count - 1).isEmpty())
        --count;
    return count;
}

const CVoiceBanks::BankInfo* CVoiceBanks::find(int msb, int lsb) const
{
    const auto bank = std::find_if(m_banks.begin(), m_banks.end(),
                                   [&](const BankInfo& each) { return each.msb == msb && each.lsb == lsb; });
    return bank == m_banks.end() ? nullptr : &*bank;
}

QString CVoiceBanks::tableName(const BankInfo& bank, int number) const
{
    return m_map->styleMap().GetStyleTableText(bank.table, number);
}
