#include "model/memory/init_links.h"

#include "model/memory/parameter_memory.h"
#include "model/midi/message_formats.h"
#include "model/templates/element_at.h"
#include "model/templates/memory_budget.h"
#include "model/templates/template_section.h"

namespace {

constexpr int LargestItem = 255;

INITADRS readAddressSet(const TemplateSection& section, const CMidiFormat& formats)
{
    INITADRS targets;
    for (Tokens line : section.lines()) {
        const PRM_ADDRESS orBits = formats.readAddress(line);
        targets.push_back(
            {orBits.midiType, orBits.address, line.address(formats.GetAdrsLen(orBits.midiType))});
    }
    return targets;
}

void readItemByte(Tokens& fields, INITDATAITEM& item, int byte)
{
    for (const MutableByteView column : {MutableByteView(item.traits.minimum),
                                         MutableByteView(item.traits.maximum), MutableByteView(item.value)})
        column[byte] = static_cast<std::uint8_t>(fields.hex());
}

/// Takes one line for each of the item's bytes.
INITDATAITEM readItem(const TemplateSection& section, int firstLine, MemoryBudget& budget)
{
    Tokens fields = section.tokens(firstLine);
    const int size = fields.hex();
    requireInTemplate(size >= 1 && size <= LargestItem, "an init item has an impossible size");
    budget.spend(1, sizeof(INITDATAITEM) + 3 * size);

    INITDATAITEM item;
    item.traits.minimum = item.traits.maximum = SmallBytes(size);
    item.value = Bytes(size);
    readItemByte(fields, item, 0);
    item.traits.assignStyle = fields.integer();
    item.traits.dispStyle = fields.integer();
    item.traits.name = fields.GetNextTokenString();
    for (int byte = 1; byte < size; ++byte) {
        if (auto continuation = section.reader().readTokens(firstLine + byte)) {
            continuation->skip(1);
            readItemByte(*continuation, item, byte);
        }
    }
    return item;
}

INITDATA readDataSet(const TemplateSection& section, MemoryBudget& budget)
{
    INITDATA set;
    Tokens head = section.tokens("prmSize");
    const int itemCount = head.integer(0, TemplateSection::LargestCount);
    set.transmit = head.GetNextTokenIntOrZero() != 0;
    for (int line = 0, lineCount = section.count(); line < lineCount && std::ssize(set.items) < itemCount;) {
        set.items.push_back(readItem(section, line, budget));
        line += static_cast<int>(set.items.back().value.size());
    }
    return set;
}

} // namespace

PRM_ADDRESS INITADRS_DATA::targetOf(MidiAddress source) const
{
    MidiAddress target = orBits;
    for (std::size_t i = 0; i < target.size(); ++i)
        target[i] |= source[i] & andMask[i];
    return {midiType, target};
}

bool CinitLink::Load(const QString& templatePath, const CMidiFormat& formats)
{
    *this = {};
    return tryReading([&] {
        const CIniFileJob file(templatePath);
        MemoryBudget budget;
        for (const TemplateSection& section : TemplateSection(file, "Init adrs").listedSections())
            m_addressSets.push_back(readAddressSet(section, formats));
        for (const TemplateSection& section : TemplateSection(file, "Init data").listedSections())
            m_dataSets.push_back(readDataSet(section, budget));
        // Indices into the other lists are left unchecked: one that points nowhere makes its link do nothing,
        // which is no reason to refuse a hand-made template.
        for (const TemplateSection& section : TemplateSection(file, "InitDataMapList").listedSections()) {
            DataMap& map = m_dataMaps.emplace_back();
            for (Tokens line : section.lines()) {
                const std::string key(line.text());
                map.try_emplace(key, line.integer());
            }
        }
        for (Tokens line : TemplateSection(file, "InitLinkList").lines()) {
            const int addressSet = line.integer();
            m_links.push_back({addressSet, line.integer()});
        }
    });
}

void CinitLink::checkAgainst(const CEditorBlk& memory) const
{
    for (const BLK& block : memory.blocks()) {
        for (const BLKPRM& source : block.prms) {
            const INITLINK* link = elementAt(m_links, source.initLink);
            if (!link || !hasElement(m_addressSets, link->adrsSet))
                continue;
            const INITADRS& targets = m_addressSets[link->adrsSet];
            const std::vector<std::size_t> sizes = largestItems(*link);
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const auto target = memory.FindParam(targets[i].targetOf(source.address));
                requireInTemplate(!target || sizes[i] <= target->current().size(),
                                  "an init item is larger than its target");
            }
        }
    }
}

/// For each target of the link, the size of the largest item it can be given.
std::vector<std::size_t> CinitLink::largestItems(const INITLINK& link) const
{
    std::vector<std::size_t> sizes(m_addressSets[link.adrsSet].size());
    const DataMap* map = elementAt(m_dataMaps, link.dataMap);
    if (!map)
        return sizes;
    for (const auto& entry : *map) {
        const INITDATA* set = elementAt(m_dataSets, entry.second);
        if (!set)
            continue;
        const std::vector<INITDATAITEM>& items = set->items;
        for (std::size_t i = 0; i < std::min(sizes.size(), items.size()); ++i)
            sizes[i] = std::max(sizes[i], items[i].value.size());
    }
    return sizes;
}

std::vector<CinitLink::Change> CinitLink::Resolve(const CEditorBlk& memory, const PRM_ADDRESS& source,
                                                  ByteView data, int linkNumber) const
{
    const INITLINK* link = elementAt(m_links, linkNumber);
    if (!link || !hasElement(m_addressSets, link->adrsSet))
        return {};

    auto setNumber = LookupDataMap(data, link->dataMap);
    if (!setNumber && data.size() == 1) {
        // The source may be the second half of a two-byte selector that is stored as two parameters.
        if (const Bytes before = memory.ReadParamBytes(source, -1); !before.empty())
            setNumber = LookupDataMap(std::array{before.front(), data.front()}, link->dataMap);
    }
    const INITDATA* set = setNumber ? elementAt(m_dataSets, *setNumber) : nullptr;
    if (!set)
        return {};

    const INITADRS& targets = m_addressSets[link->adrsSet];
    std::vector<Change> changes;
    for (std::size_t i = 0; i < std::min(targets.size(), set->items.size()); ++i)
        changes.push_back({targets[i].targetOf(source.address), &set->items[i], set->transmit});
    return changes;
}

std::optional<int> CinitLink::LookupDataMap(ByteView key, int dataMap) const
{
    const DataMap* map = elementAt(m_dataMaps, dataMap);
    if (!map)
        return std::nullopt;
    const auto entry = map->find(bytesToHex(key));
    if (entry == map->end())
        return std::nullopt;
    return entry->second;
}
