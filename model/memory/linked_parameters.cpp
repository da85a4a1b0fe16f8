// How CEditorBlk applies its init links.

#include "model/memory/parameter_memory.h"
#include "model/midi/instrument_addresses.h"

namespace {

/// Writes over the beginning of `target`, and never beyond it. True if that changed anything.
bool overwrite(MutableByteView target, ByteView bytes)
{
    bytes = bytes.first(std::min(bytes.size(), target.size()));
    const bool changes = !std::equal(bytes.begin(), bytes.end(), target.begin());
    std::ranges::copy(bytes, target.begin());
    return changes;
}

/// True if the byte had to move.
bool clampInto(std::uint8_t& byte, const ParamTraits& limits)
{
    const std::uint8_t before = byte;
    byte = byte < limits.minimum.front() ? limits.minimum.front() : std::min(byte, limits.maximum.front());
    return byte != before;
}

/// The one target that is sent again although the link leaves its value alone.
bool isDrumKeyWave(MidiAddress address)
{
    return address.high() == DrumKeyHigh && address.low() == DrumKeyWaveLow;
}

} // namespace

/// The front panel applies a link whenever it reads its source, so only a real change raises an alert.
void CEditorBlk::ReplaceParam(const ParamPlace& target, MidiAddress address, const ParamTraits& wanted)
{
    ParamTraits traits = target.traits();
    traits.assignStyle = wanted.assignStyle;
    traits.dispStyle = wanted.dispStyle;
    traits.name = wanted.name;
    overwrite(traits.minimum, wanted.minimum);
    overwrite(traits.maximum, wanted.maximum);
    if (traits == target.traits())
        return;
    target.param->setTraits(target.instance, std::move(traits));
    m_owner.markChanged(address);
}

bool CEditorBlk::ApplyInitLinkAndSend(const PRM_ADDRESS& source, ByteView data, int link)
{
    for (const CinitLink::Change& change : m_initLinks.Resolve(*this, source, data, link))
        ApplyInitItem(change.target, *change.item, change.transmit);
    return link != NoInitLink;
}

bool CEditorBlk::ApplyInitItem(const PRM_ADDRESS& address, const INITDATAITEM& item, bool transmit)
{
    const auto target = FindParam(address);
    if (!target)
        return false;

    const MutableByteView current =
        target->current().first(std::min(item.value.size(), target->current().size()));
    bool changed = false;
    if (!item.keepsValue()) {
        changed = overwrite(current, item.value);
        overwrite(target->initial(), item.value);
    } else if (item.value.size() == 1) {
        changed = clampInto(current.front(), item.traits);
    }

    ReplaceParam(*target, address.address, item.traits);
    if (changed)
        m_owner.markChanged(address.address);
    if (transmit && (!item.keepsValue() || isDrumKeyWave(address.address)))
        m_owner.sendParam(target->block->sendMidiType, address.address, current);
    return true;
}

bool CEditorBlk::ApplyInitLink(const PRM_ADDRESS& source, ByteView data, int link)
{
    for (const CinitLink::Change& change : m_initLinks.Resolve(*this, source, data, link)) {
        const auto target = FindParam(change.target);
        if (!target)
            continue;
        if (m_owner.isMultiMap() && !change.item->keepsValue())
            overwrite(target->initial(), change.item->value);
        ReplaceParam(*target, change.target.address, change.item->traits);
    }
    return link != NoInitLink;
}

void CEditorBlk::InitMemory()
{
    for (const BLK& block : m_blocks) {
        for (const BLKPRM& param : block.prms) {
            if (param.initLink == NoInitLink)
                continue;
            for (const MidiAddress address : block.rangeOf(param).instanceAddresses(param.address)) {
                const PRM_ADDRESS source{block.midiType, address};
                ApplyInitLink(source, GetParamData(source), param.initLink);
            }
        }
    }
}
