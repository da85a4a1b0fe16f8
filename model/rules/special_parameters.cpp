/*
 * Keeps switches that exclude each other consistent after a parameter has been stored. Loading
 * expands each template line into entries, where the same index in `switches` and `values` belongs
 * together. Apply() looks for the stored address in both lists, lets ExclusiveSwitches compare the
 * entries' current data, and returns the switches to turn off with their new bytes. It reads the
 * map but does not write to it, so the new data must be in the map's memory before the call.
 */
#include "model/rules/special_parameters.h"

#include "model/map/memory_map.h"
#include "model/templates/element_at.h"
#include "model/templates/memory_budget.h"
#include "model/templates/template_section.h"

namespace {

constexpr std::uint8_t SwitchOnBit = 0x02;
// Clears the switch bit and bit 7 and keeps the rest: 0x03 becomes 0x01.
constexpr std::uint8_t SwitchOffMask = 0x7D;

void appendRepeated(std::vector<PRM_ADDRESS>& list, Tokens& fields, MidiAddress step, int count)
{
    // `fields` is shared with the caller, so a second call goes on with the next type and address
    // of the same line.
    const PRM_ADDRESS first{fields.integer(), fields.address(static_cast<int>(step.size()))};
    for (int i = 0; i < count; ++i)
        list.push_back(first.stepped(step, i));
}

SPECIAL_PRM_DATA readRule(const TemplateSection& section, MemoryBudget& budget)
{
    SPECIAL_PRM_DATA rule;
    rule.func_type = section.integer("func_type");
    // Any count below 2 means no repetition.
    const int count = std::max(
        section.integer("repeat_cnt", std::numeric_limits<int>::min(), TemplateSection::LargestCount), 1);
    // The second field is only there to show how long the addresses are.
    Tokens repeat = section.tokens("repeat_address");
    Tokens stepField(repeat.text());
    // Two digits make a byte: a second field of six characters gives a step of three bytes.
    const MidiAddress step = stepField.address(static_cast<int>(repeat.text().size() / 2));

    for (Tokens line : section.lines("param_size")) {
        // Spent before the lists grow, with a switch address and a value address for each
        // repetition.
        budget.spend(count, 2 * sizeof(PRM_ADDRESS));
        appendRepeated(rule.switches, line, step, count);
        appendRepeated(rule.values, line, step, count);
    }
    return rule;
}

class ExclusiveSwitches {
public:
    ExclusiveSwitches(const CPrmCtrl& map, const SPECIAL_PRM_DATA& rule)
        : m_map(map)
        , m_rule(rule)
    {
    }

    /// The switches to turn off. Switching an entry on wins over the others; changing its value loses against
    /// them.
    std::vector<PRM_ADDRESS> losers(std::size_t entry, bool valueWasStored) const
    {
        // An entry that is off, or whose value has no data, conflicts with nothing.
        const auto value = firstByte(m_rule.values[entry]);
        if (!value || !isOn(entry))
            return {};

        std::vector<PRM_ADDRESS> losing;
        for (std::size_t other = 0; other < m_rule.switches.size(); ++other) {
            if (other == entry || !isOn(other))
                continue;
            const auto otherValue = firstByte(m_rule.values[other]);
            if (!otherValue)
                return losing;
            if (otherValue == value)
                continue;
            // Say three entries are on with the values 5, 5 and 7. If the third switch was just
            // stored, the first two are turned off; if the third value was, the third switch
            // itself is, and one conflict is enough to decide that.
            losing.push_back(m_rule.switches[valueWasStored ? entry : other]);
            if (valueWasStored)
                break;
        }
        return losing;
    }

private:
    std::optional<std::uint8_t> firstByte(const PRM_ADDRESS& parameter) const
    {
        const ByteView data = m_map.memory().GetParamData(parameter);
        return data.empty() ? std::nullopt : std::optional(data.front());
    }

    bool isOn(std::size_t entry) const
    {
        // A switch without data counts as off.
        return (firstByte(m_rule.switches[entry]).value_or(0) & SwitchOnBit) != 0;
    }

    const CPrmCtrl& m_map;
    const SPECIAL_PRM_DATA& m_rule;
};

} // namespace

bool CSpecialPrmInfo::Load(const QString& templatePath)
{
    m_rules.clear();
    const CIniFileJob file(templatePath);
    const auto list = TemplateSection::find(file, "param_special_func");
    const int count = list ? std::min(list->integerOr("size", 0), TemplateSection::LargestCount) : 0;
    MemoryBudget budget;
    // A rule is added after it has been read completely, so a faulty one is skipped whole. The
    // list order matters, because Apply() stops at the first rule that has the address.
    for (int i = 0; i < count; ++i)
        tryReading([&] { m_rules.push_back(readRule(TemplateSection(file, list->text(i)), budget)); });
    return file.IsOpen();
}

std::vector<SwitchedOff> CSpecialPrmInfo::Apply(const CPrmCtrl& map, const PRM_ADDRESS& stored) const
{
    for (const SPECIAL_PRM_DATA& rule : m_rules) {
        for (const auto* list : {&rule.switches, &rule.values}) {
            const auto entry = indexOfElement(*list, stored);
            if (!entry)
                continue;
            // A rule of another kind also ends the search, even if a later rule lists the same
            // parameter.
            if (rule.func_type != SPECIAL_PRM_DATA::ExclusiveSwitch)
                return {};
            std::vector<SwitchedOff> switchedOff;
            for (const PRM_ADDRESS& loser :
                 ExclusiveSwitches(map, rule).losers(*entry, list == &rule.values)) {
                Bytes data = map.GetParamBytes(loser);
                // Losers are switches that isOn() found set, so each had a first byte in memory.
                data.front() &= SwitchOffMask;
                switchedOff.push_back({loser, std::move(data)});
            }
            return switchedOff;
        }
    }
    return {};
}
