/*
 * Loads and answers the rules by which a part takes over parameters from the voice it selects. A
 * written trigger address leads to a part number, that part's bank bytes lead to a bank, and the
 * bank's name leads to a copy set. GetCopyList() then shifts the set's address pairs to the part.
 * Part numbers are positions in the address lists, so these are built in part order.
 */
#include "model/rules/copy_rules.h"

#include "model/midi/message_formats.h"
#include "model/templates/element_at.h"
#include "model/templates/template_section.h"

namespace {

/// `step` carries the MIDI type of all part addresses.
std::vector<PRM_ADDRESS> readPartAddresses(Tokens fields, const PRM_ADDRESS& step, int partCount)
{
    // The entry's own first field is passed over, since the MIDI type comes from `step`.
    fields.skip(1);
    const PRM_ADDRESS first{step.midiType, fields.address(static_cast<int>(step.address.size()))};
    std::vector<PRM_ADDRESS> addresses;
    addresses.reserve(partCount);
    // Part 0 gets the first address itself; with three parts the last one lies two steps further.
    for (int part = 0; part < partCount; ++part)
        addresses.push_back(first.stepped(step.address, part));
    return addresses;
}

BANK_INFO readBank(Tokens fields)
{
    // The reads must stay in this order, MSB, LSB, voice bank and name, because each takes the
    // next field.
    return {static_cast<std::uint8_t>(fields.hex()), static_cast<std::uint8_t>(fields.hex()),
            fields.integer(), fields.GetNextTokenString()};
}

COPY_PRM_DATA readCopySet(const CIniFileJob& file, const QString& name, int addressLength)
{
    // A bank that names the set Piano gets it from the section InfoPiano.
    const TemplateSection section(file, "Info" + name.toLatin1().toStdString());
    Tokens steps = section.tokens("repeat_address");
    // The first step moves the source from part to part, the second the destination. Both are as
    // long as the part addresses' step.
    COPY_PRM_DATA set{name, steps.address(addressLength), steps.address(addressLength), {}};
    for (Tokens line : section.lines("copy_param_size"))
        set.pairs.push_back(
            {{line.integer(), line.address(addressLength)}, {line.integer(), line.address(addressLength)}});
    return set;
}

} // namespace

bool CCopyPrmInfo::Load(const QString& templatePath, const CMidiFormat& formats)
{
    *this = {};
    const CIniFileJob file(templatePath);
    const auto section = TemplateSection::find(file, "PrmCopyInfo");
    // A missing section is no error and leaves the rules empty. Faulty rules are cleared, so that
    // no copying works from half of them, and the result still tells just whether the file opened.
    if (section && !tryReading([&] { read(*section, formats); }))
        Clear();
    return file.IsOpen();
}

void CCopyPrmInfo::read(const TemplateSection& section, const CMidiFormat& formats)
{
    const int partCount = section.count("repeat_cnt");
    Tokens repeat = section.tokens("repeat_address");
    const PRM_ADDRESS step = formats.readAddress(repeat);
    m_bankMsbs = readPartAddresses(section.tokens("BankMSB"), step, partCount);
    m_bankLsbs = readPartAddresses(section.tokens("BankLSB"), step, partCount);
    m_triggers = readPartAddresses(section.tokens("Trigger"), step, partCount);

    const int bankCount = section.has("bank_size") ? section.count("bank_size") : 0;
    for (int i = 0; i < bankCount; ++i)
        m_banks.push_back(readBank(section.tokens(i)));
    for (const BANK_INFO& bank : m_banks) {
        // Banks may share a set, which is read once: banks naming A, B and A give the sets A and
        // B.
        if (std::ranges::find(m_sets, bank.info, &COPY_PRM_DATA::name) == m_sets.end())
            m_sets.push_back(readCopySet(section.reader(), bank.info, static_cast<int>(step.address.size())));
    }
}

void CCopyPrmInfo::Clear()
{
    // The banks stay, so GetBank() and GetVoiceBank() still answer, while FindCopySet() finds no
    // set.
    m_bankMsbs.clear();
    m_bankLsbs.clear();
    m_triggers.clear();
    m_sets.clear();
}

std::optional<int> CCopyPrmInfo::FindTrigger(const PRM_ADDRESS& address) const
{
    return indexOfElement(m_triggers, address);
}

std::optional<PRM_ADDRESS> CCopyPrmInfo::GetBankMsbAddress(int part) const
{
    return copyOfElement(m_bankMsbs, part);
}

std::optional<PRM_ADDRESS> CCopyPrmInfo::GetBankLsbAddress(int part) const
{
    return copyOfElement(m_bankLsbs, part);
}

std::optional<BANK_INFO> CCopyPrmInfo::GetBank(int index) const
{
    return copyOfElement(m_banks, index);
}

const BANK_INFO* CCopyPrmInfo::findBank(std::uint8_t msb, std::uint8_t lsb) const
{
    // If two banks have the same MSB and LSB, the earlier one in the template wins.
    const auto bank =
        std::ranges::find_if(m_banks, [=](const BANK_INFO& b) { return b.MSB == msb && b.LSB == lsb; });
    return bank != m_banks.end() ? &*bank : nullptr;
}

std::optional<int> CCopyPrmInfo::GetVoiceBank(std::uint8_t msb, std::uint8_t lsb) const
{
    const BANK_INFO* bank = findBank(msb, lsb);
    return bank ? std::optional(bank->voiceBank) : std::nullopt;
}

std::optional<int> CCopyPrmInfo::FindCopySet(std::uint8_t msb, std::uint8_t lsb) const
{
    const BANK_INFO* bank = findBank(msb, lsb);
    // The result is the set number that GetCopyList() takes.
    return bank ? indexOfElement(m_sets, bank->info, &COPY_PRM_DATA::name) : std::nullopt;
}

std::vector<CopyPair> CCopyPrmInfo::GetCopyList(int setNumber, int part) const
{
    std::vector<CopyPair> pairs;
    if (const COPY_PRM_DATA* set = elementAt(m_sets, setNumber)) {
        for (const CopyPair& pair : set->pairs) {
            // The stored pairs are those of part 0 and stay unchanged; source and destination move
            // by their own steps.
            pairs.push_back({pair.source.stepped(set->sourceStep, part),
                             pair.destination.stepped(set->destinationStep, part)});
        }
    }
    return pairs;
}
