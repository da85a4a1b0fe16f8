// CPrmCtrl: parameters, their values and their texts.

#include "model/map/memory_map.h"
#include "model/templates/element_at.h"

namespace {

/// What an origin adds to the steps that every edit takes.
struct OriginSteps {
    // When false, the store is made quiet, which keeps the front panel from being told of its own
    // edit.
    bool tellsFrontPanel;
    /// After the rules, the link is applied once more, quietly, to the data that were stored: the link itself
    /// or a rule may have changed the byte before the source, by which the link may choose its case.
    bool linksAgain;
    // Whether the part takes over the parameters of the voice just chosen.
    bool copiesVoice;
};

constexpr OriginSteps stepsOf(EditOrigin origin)
{
    switch (origin) {
    case EditOrigin::Service: return {.tellsFrontPanel = true, .linksAgain = true, .copiesVoice = true};
    case EditOrigin::PartSwitch: return {.tellsFrontPanel = true, .linksAgain = true, .copiesVoice = false};
    case EditOrigin::FrontPanel: return {.tellsFrontPanel = false, .linksAgain = false, .copiesVoice = false};
    case EditOrigin::FrontPanelVoice:
        return {.tellsFrontPanel = false, .linksAgain = false, .copiesVoice = true};
    }
    // Reached only by a value that is no enumerator; every optional step is then off.
    return {};
}

} // namespace

StoreResult CPrmCtrl::SetParamData(const PRM_ADDRESS& address, ByteView data, StoreOptions options)
{
    const StoreResult result = m_memory.SetParamData(address, data, options);
    // Last of the store, because the front panel redraws its whole page, and that may show targets of the
    // link.
    if (result.told)
        NotifyRemoteParam(address, result.value);
    if (result) {
        // The losers go straight to m_memory and not through this method, so the rules do not run
        // again for them and cannot call each other in a circle. Nor does this loop tell the front
        // panel about them.
        for (const SwitchedOff& loser : m_specialRules.Apply(*this, address))
            m_memory.SetParamData(loser.parameter, loser.data, {});
    }
    return result;
}

ByteView CPrmCtrl::GetParamData(const PRM_ADDRESS& address)
{
    const ByteView data = m_memory.GetParamData(address);
    // An armed copy makes this read act as well, which is why the method is not const. The result
    // of the copy is ignored: the caller gets the data whether or not the address was a part's
    // program.
    if (m_copySendArmed)
        ApplyPrmCopy(address, data);
    return data;
}

bool CPrmCtrl::SetBlockData(const PRM_ADDRESS& address, ByteView data)
{
    return m_memory.SetBlockData(address, data);
}

bool CPrmCtrl::IsValidAddress(const PRM_ADDRESS& address) const
{
    return m_memory.IsValidAddress(address);
}

Bytes CPrmCtrl::GetParamBytes(const PRM_ADDRESS& address) const
{
    return m_memory.GetParamBytes(address);
}

Bytes CPrmCtrl::ReadParamBytes(const PRM_ADDRESS& address, int offset) const
{
    return m_memory.ReadParamBytes(address, offset);
}

ByteView CPrmCtrl::GetParamInitDataPtr(const PRM_ADDRESS& address) const
{
    return m_memory.GetParamInitDataPtr(address);
}

std::optional<PRM_INFO> CPrmCtrl::GetParamInfo(const PRM_ADDRESS& address) const
{
    return m_memory.GetParamInfo(address);
}

std::optional<MidiAddress> CPrmCtrl::GetParamAddressAt(const PRM_ADDRESS& address, int n) const
{
    return m_memory.GetParamAddressAt(address, n);
}

bool CPrmCtrl::ApplyInitLink(const PRM_ADDRESS& source, ByteView data, int link)
{
    return m_memory.ApplyInitLink(source, data, link);
}

void CPrmCtrl::reapplyInitLink(const PRM_ADDRESS& source)
{
    if (const auto place = m_memory.FindParam(source))
        ApplyInitLink(source, m_memory.GetParamData(source), place->param->initLink);
}

void CPrmCtrl::InitMemory()
{
    m_memory.InitMemory();
}

std::optional<int> CPrmCtrl::currentValue(const PRM_ADDRESS& address)
{
    // Goes through this class's GetParamData(), so an armed copy may run here too.
    const auto value = DataToValue(address, GetParamData(address));
    return value ? std::optional(BigEndianToInt(*value)) : std::nullopt;
}

bool CPrmCtrl::edit(const PRM_ADDRESS& address, int value, EditOrigin origin)
{
    const auto place = m_memory.FindParam(address);
    // The number is first widened to the parameter's size, because ValueToData() refuses fewer
    // bytes. If the address is unknown or the style has no answer, the edit ends with false before
    // anything is stored.
    const auto data = place ? ValueToData(address, IntToBigEndian(value, place->param->size)) : std::nullopt;
    return data && editData(address, *data, origin);
}

bool CPrmCtrl::storeValue(const PRM_ADDRESS& address, int value)
{
    return edit(address, value, EditOrigin::PartSwitch);
}

bool CPrmCtrl::editData(const PRM_ADDRESS& address, ByteView data, EditOrigin origin)
{
    const OriginSteps steps = stepsOf(origin);
    // The store applies the whole link, initial values included, with the data as they were stored.
    const StoreResult stored = SetParamData(
        address, data, {.applyInitLink = true, .transmit = true, .quiet = !steps.tellsFrontPanel});
    if (!stored)
        return false;
    // Uses the data and link that the store reported, not the caller's `data`, so the link's case
    // is chosen from what is really in memory.
    if (steps.linksAgain)
        ApplyInitLink(address, stored.data, stored.initLink);
    if (steps.copiesVoice)
        ApplyPrmCopy(address, GetParamBytes(address));
    return true;
}

int CPrmCtrl::GetBlockParamCount(int block) const
{
    return GetBlockUpdateInfo(block).paramCount;
}

std::uint8_t CPrmCtrl::GetBlockByteFlag(int block, int offset) const
{
    return copyOfElement(GetBlockUpdateInfo(block).flags, offset).value_or(0);
}

BlockUpdateInfo CPrmCtrl::GetBlockUpdateInfo(int blockNumber) const
{
    // An unknown block gives the default result: no parameters, kind 0 and no flags. The two
    // methods above rely on this for their zeros.
    const BLK* block = elementAt(m_memory.blocks(), blockNumber);
    if (!block)
        return {};
    std::size_t instances = 0;
    for (const BLKPRM& param : block->prms)
        instances = std::max(instances, static_cast<std::size_t>(param.instanceCount));
    // Every parameter is counted with the largest number of instances, so the result is a range of
    // indices and not the number of existing parameters. Three parameters with 1, 16 and 4
    // instances give 16 * 3 = 48, though only 21 addresses exist.
    return {static_cast<int>(instances * block->prms.size()), BlockUpdateInfo::Alerted, block->byteFlags};
}

std::optional<Bytes> CPrmCtrl::convert(Conversion conversion, const PRM_ADDRESS& address,
                                       ByteView bytes) const
{
    const auto place = m_memory.FindParam(address);
    // Too few bytes are refused, and surplus ones are cut off below: a parameter of size 2 given
    // four bytes converts the first two. The signed size keeps the comparison with an int free of
    // sign conversion.
    if (!place || std::ssize(bytes) < place->param->size)
        return std::nullopt;
    // `conversion` is a pointer to one of the CAsgnStyle members, so the four public methods share
    // the look-up and the length check.
    return (m_assignStyles.*conversion)(place->traits().assignStyle, bytes.first(place->param->size));
}

std::optional<Bytes> CPrmCtrl::DataToValue(const PRM_ADDRESS& address, ByteView data) const
{
    return convert(&CAsgnStyle::DataToValue, address, data);
}

std::optional<Bytes> CPrmCtrl::ValueToData(const PRM_ADDRESS& address, ByteView value) const
{
    return convert(&CAsgnStyle::ValueToData, address, value);
}

std::optional<Bytes> CPrmCtrl::GetMinValue(const PRM_ADDRESS& address, ByteView minimum) const
{
    return convert(&CAsgnStyle::GetMinValue, address, minimum);
}

std::optional<Bytes> CPrmCtrl::GetMaxValue(const PRM_ADDRESS& address, ByteView maximum) const
{
    return convert(&CAsgnStyle::GetMaxValue, address, maximum);
}

std::optional<QString> CPrmCtrl::ValueToText(const PRM_ADDRESS& address, ByteView value) const
{
    const auto place = m_memory.FindParam(address);
    if (!place || std::ssize(value) < place->param->size)
        return std::nullopt;
    // This map's own styles come first and the partner's only if they give no text. The style
    // number is this map's in both rounds, while the tables and boards belong to the map being
    // asked. Until setStyleMap() is called both rounds ask this map.
    for (const CPrmCtrl* map : {this, m_styleMap}) {
        if (auto text = map->m_displayStyles.GetText(place->traits().dispStyle,
                                                     value.first(place->param->size), &map->m_boards))
            return text;
    }
    return std::nullopt;
}

QString CPrmCtrl::GetStyleTableText(int table, int value) const
{
    // A missing text becomes an empty string, and the style map is not asked.
    return m_displayStyles.textOfNumber(table, value).value_or(QString());
}
