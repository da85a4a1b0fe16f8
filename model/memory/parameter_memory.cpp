/*
 * Fills the parameter memory from a template and serves reads and stores by address. Lookups build
 * on one another: the index gives the map's own block, a selected plug-in board may put its block
 * in that place, and the parameter is then sought inside the result. Reads and stores share this
 * path, so both reach the same bytes. A store limits its data to what can be sent, writes them,
 * then marks the changed addresses through the owner; an edit may also send them and apply an init
 * link.
 */
#include "model/memory/parameter_memory.h"

#include "model/boards/plugin_boards.h"
#include "model/memory/block_reader.h"
#include "model/midi/message_builder.h"
#include "model/templates/element_at.h"
#include "model/templates/template_section.h"

namespace {

CStrArray namesOf(const BLK& block)
{
    CStrArray names;
    for (const BLKPRM& param : block.prms)
        names.push_back(param.traits.name);
    return names;
}

/// The length of a dump that begins at the parameter: it must not reach into the next instance.
int instanceLength(const ParamPlace& place)
{
    // The smallest bound wins. With a line count of 40, a memory size of 64 and position 32, 32
    // bytes are left; if the block repeats with a stride of 16, the length is 16.
    const BLK& block = *place.block;
    const BLKADRINFO& range = block.rangeOf(*place.param);
    const int length = std::min(block.lineCount, block.memSize - place.position());
    return range.instanceCount() > 1 && range.stride > 0 ? std::min(length, range.stride) : length;
}

} // namespace

CEditorBlk::CEditorBlk(MemoryContext& owner)
    : m_owner(owner)
{
}

bool CEditorBlk::Load(const QString& templatePath)
{
    // A repeated load must start empty, because the names below are appended to whatever the list
    // holds.
    Clear();
    const CMidiFormat& formats = m_owner.formats();
    return m_initLinks.Load(templatePath, formats) && tryReading([&] {
               const CIniFileJob file(templatePath);
               m_settings = MapSettings::read(file, formats);
               m_parts = PartFlags::read(file, formats);
               m_blocks = readBlockList(file, formats);
               // The index yields positions in m_blocks, so it has to be built after the list is
               // complete and again whenever the list is replaced.
               m_index = BlockIndex(m_blocks);
               if (m_settings.editMode != 0)
                   std::ranges::transform(m_blocks, std::back_inserter(m_parameterNames), namesOf);
               // Comes last because the check is handed this whole memory, with its blocks and
               // index in place.
               m_initLinks.checkAgainst(*this);
           });
}

void CEditorBlk::Clear()
{
    m_settings = {};
    m_blocks.clear();
    m_index = {};
    m_parameterNames.clear();
    m_parts = {};
    m_initLinks = {};
}

const ASSIGN_RULE_DATA* CEditorBlk::GetAssignRule(int index) const
{
    return elementAt(m_settings.assignRules, index);
}

std::optional<BlockPlace> CEditorBlk::FindBlockOfAddress(const PRM_ADDRESS& address) const
{
    const auto number = m_index.find(address);
    if (!number)
        return std::nullopt;
    BLK& block = m_blocks[*number];
    // If the block does not normalise the address, the address itself stands as the normalised
    // one. SetBlockData() compares the two to tell a whole block from an instance.
    return BlockPlace{&block, block.TestBlockAddress(address.address).value_or(address.address)};
}

std::optional<BlockPlace> CEditorBlk::FindBlock(const PRM_ADDRESS& address) const
{
    auto place = FindBlockOfAddress(address);
    // Only the block is exchanged; the normalised address stays as the map's own block gave it.
    // Whatever is then read or written through the place concerns the board's block.
    if (place)
        place->block = &m_owner.plugInBoards().SubstituteBlock(*place->block);
    return place;
}

std::optional<ParamPlace> CEditorBlk::FindParam(const PRM_ADDRESS& address) const
{
    const auto place = FindBlock(address);
    return place ? place->paramAt(address.address) : std::nullopt;
}

std::optional<int> CEditorBlk::FindParamIndex(const PRM_ADDRESS& address) const
{
    const auto place = FindParam(address);
    return place ? std::optional(place->index()) : std::nullopt;
}

const BLK* CEditorBlk::FindSameBlock(const BLK& other) const
{
    const auto same = std::ranges::find_if(m_blocks, [&](const BLK& block) {
        return block.midiType == other.midiType && block.memSize == other.memSize
               && block.lineCount == other.lineCount && block.name == other.name;
    });
    return same != m_blocks.end() ? &*same : nullptr;
}

bool CEditorBlk::IsValidAddress(const PRM_ADDRESS& address) const
{
    return FindParamIndex(address).has_value();
}

std::optional<PRM_INFO> CEditorBlk::GetParamInfo(const PRM_ADDRESS& address) const
{
    const auto place = FindParam(address);
    if (!place)
        return std::nullopt;
    return PRM_INFO{place->traits(), place->param->size, place->param->initLink};
}

std::optional<MidiAddress> CEditorBlk::GetParamAddressAt(const PRM_ADDRESS& address, int n) const
{
    const auto place = FindParam(address);
    // The sum is taken in 64 bits so that an extreme `n` cannot overflow. From index 3, an `n` of
    // -2 leads to parameter 1; a position outside the list gives nothing.
    if (!place || !fitsInside(std::int64_t{place->index()} + n, 1, place->block->prms.size()))
        return std::nullopt;
    const BLKPRM& other = place->block->prms[place->index() + n];
    // The list holds addresses of the first instance, so the result is moved to the instance that
    // the caller's address lies in.
    return place->block->rangeOf(other).inInstanceOf(other.address, address.address);
}

std::optional<MidiAddress> CEditorBlk::GetParamAddressByIndex(int blockNumber, int n) const
{
    const BLK* block = elementAt(m_blocks, blockNumber);
    // An empty block must be turned away here, since the parameter count is the divisor below.
    if (!block || block->prms.empty() || n < 0)
        return std::nullopt;
    const int paramCount = static_cast<int>(block->prms.size());
    const BLKPRM& param = block->prms[n % paramCount];
    // The remainder picks the parameter and the quotient the instance: with 10 parameters, an `n`
    // of 23 means parameter 3 of instance 2, both counted from 0.
    return copyOfElement(block->rangeOf(param).instanceAddresses(param.address), n / paramCount);
}

ByteView CEditorBlk::GetParamData(const PRM_ADDRESS& address) const
{
    const auto place = FindParam(address);
    return place ? place->current() : ByteView();
}

Bytes CEditorBlk::GetParamBytes(const PRM_ADDRESS& address) const
{
    return toBytes(GetParamData(address));
}

ByteView CEditorBlk::GetParamInitDataPtr(const PRM_ADDRESS& address) const
{
    const auto place = FindParam(address);
    return place ? place->initial() : ByteView();
}

Bytes CEditorBlk::ReadParamBytes(const PRM_ADDRESS& address, int offset) const
{
    const auto place = FindParam(address);
    if (!place)
        return {};
    const ByteView memory = place->block->currentMem;
    // The offset counts from this instance's position, not from the start of the block. Position
    // 10, offset 4 and size 2 read bytes 14 and 15, even if these belong to other parameters.
    const std::int64_t start = std::int64_t{place->position()} + offset;
    if (!fitsInside(start, place->param->size, memory.size()))
        return {};
    return toBytes(memory.subspan(start, place->param->size));
}

StoreResult CEditorBlk::SetParamData(const PRM_ADDRESS& address, ByteView data, StoreOptions options)
{
    const auto place = FindParam(address);
    // Short data are refused before anything changes; of longer data only the parameter's size is
    // used.
    if (!place || std::ssize(data) < place->param->size)
        return {};

    // A copy, since `data` may be a view of this very memory.
    Bytes stored(place->param->size);
    copyAsSent(data, stored);
    std::ranges::copy(stored, place->current().begin());
    m_owner.markChanged(address.address);
    // The silencing parameter of a silenced part is stored but held back. SendPartMute() can send
    // the stored value once the part is to sound again.
    if (options.transmit && m_parts.IsPartSoundOn(address.address))
        m_owner.sendParam(place->block->sendMidiType, address.address, stored);
    // The link goes by the stored bytes, not by `data`, so it sees the same limited values as the
    // memory and the instrument.
    if (options.applyInitLink)
        ApplyInitLinkAndSend(address, stored, place->param->initLink);
    // The members are initialised in this order, so the number is read from `stored` before its
    // bytes are moved away. `quiet` affects only `told`; the sending above does not depend on it.
    return {.stored = true,
            .told = options.transmit && !options.quiet,
            .value = BigEndianToInt(stored),
            .data = std::move(stored),
            .initLink = place->param->initLink};
}

bool CEditorBlk::SetBlockData(const PRM_ADDRESS& address, ByteView data)
{
    const auto found = FindBlock(address);
    if (!found)
        return false;
    BLK& block = *found->block;

    int start = 0;
    int length = block.memSize;
    // A whole block needs both enough data and the block's normalised address. Otherwise the
    // address must name a parameter, and the dump is taken as one instance beginning there.
    if (std::ssize(data) < block.memSize || found->normalised != address.address) {
        const auto first = FindParam(address);
        // This minimum is never less than what instanceLength() returns, so the data are long
        // enough for the cut below.
        if (!first || std::ssize(data) < std::min(block.lineCount, block.memSize))
            return false;
        start = first->position();
        length = instanceLength(*first);
    }
    copyAsSent(data.first(length), MutableByteView(block.currentMem).subspan(start, length));
    // Only the parameters that the dump touched are marked; a dump of one instance leaves the
    // others unmarked.
    markChanged(block, start, length);
    return true;
}

void CEditorBlk::markChanged(const BLK& block) const
{
    markChanged(block, 0, block.memSize);
}

void CEditorBlk::markChanged(const BLK& block, int firstByte, int byteCount) const
{
    for (const BLKPRM& param : block.prms) {
        const BLKADRINFO& range = block.rangeOf(param);
        int position = param.offset;
        for (const MidiAddress address : range.instanceAddresses(param.address)) {
            // Marks a parameter if even one of its bytes lies in the range. With offset 2, size 1
            // and stride 16 the instances lie at 2, 18 and 34; a range of 16 bytes from byte 16
            // marks only the second.
            if (position + param.size > firstByte && position < firstByte + byteCount)
                m_owner.markChanged(address);
            // Must advance with each address, as the position in memory and the address describe
            // the same instance.
            position += range.stride;
        }
    }
}

void CEditorBlk::SendPartMute(int part, bool mute) const
{
    // Sends without storing, so the muted part's real value survives in memory. Nothing is sent if
    // the part has no silencing parameter or the memory does not know it.
    const auto parameter = m_parts.silencingParameter(part);
    const ByteView stored = parameter ? GetParamData(*parameter) : ByteView();
    if (!stored.empty())
        m_owner.sendParam(parameter->midiType, parameter->address,
                          mute ? Bytes(stored.size()) : toBytes(stored));
}
