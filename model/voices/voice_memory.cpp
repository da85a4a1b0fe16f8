/*
 * Keeps the voices of each category as byte images and moves them to and from the parameter
 * memory, which serves as the edit buffer. Load() reads the template and fills the categories;
 * after that, a voice is reached through GetVoiceData() for reading and image() for writing. An
 * empty view means that there is no such voice, and most methods test for it before they index the
 * lists. Parameter access goes through the category's layout, which turns an address into a place
 * that holds for all images of that category. Voices share images at first, so writing has to go
 * through image(), or a change would show up in other voices.
 */
#include "model/voices/voice_memory.h"

#include "model/boards/plugin_boards.h"
#include "model/memory/parameter_memory.h"
#include "model/midi/message_builder.h"
#include "model/templates/element_at.h"
#include "model/voices/library_headers.h"

#include <cstring>

namespace {

/// As much as both have room for: a plug-in board's block need not be as large as the one it stands in for.
void copyBytes(ByteView source, MutableByteView target)
{
    // The size is tested first because an empty view may have a null pointer, which std::memmove()
    // must not be given.
    if (const std::size_t size = std::min(source.size(), target.size()))
        std::memmove(target.data(), source.data(), size);
}

/// Into the block's current memory; observers hear of it unless it held these bytes already.
void storeBlock(ByteView bytes, BLK& block, const CEditorBlk& memory)
{
    const std::size_t size = std::min(bytes.size(), block.currentMem.size());
    if (std::ranges::equal(bytes.first(size), ByteView(block.currentMem).first(size)))
        return;
    copyBytes(bytes, block.currentMem);
    memory.markChanged(block);
}

// The place must come from the layout of the image's own category: the spans are cut without a
// bounds check.
template <class View>
VoiceParamViews<View> viewsAt(const VoiceLayout::Place& place, View image)
{
    const View rest = image.subspan(place.offset);
    return {rest.first(place.paramSize), rest.first(place.blockSize), rest};
}

} // namespace

CQvnMem::CQvnMem(VoiceMemoryContext& map)
    : m_map(map)
{
}

// The old contents go first, so a template that cannot be read leaves the voice memory empty. The
// voices have to be filled before the initial voices are built, since those are copied from voice
// 0.
bool CQvnMem::Load(const QString& templatePath)
{
    Clear();
    auto templates = readVoiceTemplates(templatePath, m_map.formats(), m_map.memory());
    if (!templates)
        return false;

    m_duplicates = std::move(templates->duplicates);
    m_paramInfos = std::move(templates->paramInfos);
    for (QVNMEM_INFO& info : templates->categories)
        m_categories.emplace_back().info = std::move(info);
    FillVoicesFromMemory();
    BuildInitVoices();
    return true;
}

// A category with 128 voices gets one image and 128 references to it. Categories that stand for an
// edit buffer keep an empty list, which makes the methods for stored voices refuse them.
void CQvnMem::FillVoicesFromMemory()
{
    for (Category& category : m_categories) {
        if (!category.info.current && category.info.bank.voiceCount > 0)
            category.voices.assign(category.info.bank.voiceCount,
                                   StoredVoice(std::make_shared<Bytes>(editBufferImage(category.info))));
    }
}

void CQvnMem::BuildInitVoices()
{
    for (Category& category : m_categories) {
        if (category.info.bank.editable && !category.voices.empty())
            category.initialVoice = toBytes(category.voices.front().view());
    }
}

void CQvnMem::Clear()
{
    m_categories.clear();
    m_duplicates.clear();
    m_paramInfos.clear();
    m_compareBuffer.clear();
}

int CQvnMem::GetBankCount() const
{
    return static_cast<int>(m_categories.size());
}

const QVNMEM_INFO* CQvnMem::GetCategory(int category) const
{
    const Category* found = elementAt(m_categories, category);
    return found ? &found->info : nullptr;
}

std::optional<BankRecord> CQvnMem::GetBankInfo(int category) const
{
    const QVNMEM_INFO* info = GetCategory(category);
    return info ? std::optional(info->bank) : std::nullopt;
}

ByteView CQvnMem::GetVoiceData(int category, int voice) const
{
    const Category* found = elementAt(m_categories, category);
    const StoredVoice* stored = found ? elementAt(found->voices, voice) : nullptr;
    return stored ? stored->view() : ByteView();
}

ByteView CQvnMem::GetInitVoiceData(int category) const
{
    const Category* found = elementAt(m_categories, category);
    return found ? ByteView(found->initialVoice) : ByteView();
}

// The image lacks the first block of each duplicate pair, so SyncDuplicateBlocks() has to follow
// the copy; without it those blocks would still hold the previous voice.
bool CQvnMem::LoadToEditBuffer(int category, int voice, bool alsoCopies)
{
    const ByteView stored = GetVoiceData(category, voice);
    if (stored.empty())
        return false;
    copyToEditBuffer(m_categories[category].info, stored, alsoCopies);
    SyncDuplicateBlocks();
    return true;
}

// The bytes go in as they are: unlike SetVoice(), this neither limits them to 7F nor makes the
// name unique.
bool CQvnMem::StoreEditBuffer(int category, int voice)
{
    const MutableByteView stored = image(category, voice);
    if (stored.empty())
        return false;
    copyBytes(editBufferImage(m_categories[category].info), stored);
    return true;
}

std::optional<Bytes> CQvnMem::GetVoiceParameterData(int category) const
{
    const QVNMEM_INFO* info = GetCategory(category);
    return info ? std::optional(editBufferImage(*info)) : std::nullopt;
}

// The size has to match exactly, because copyToEditBuffer() cuts the image by the layout's offsets
// without checking them.
bool CQvnMem::SetEditBufferImage(int category, ByteView image)
{
    const QVNMEM_INFO* info = GetCategory(category);
    if (!info || info->current || std::ssize(image) != info->voiceSize)
        return false;
    copyToEditBuffer(*info, image, false);
    return true;
}

// The board's bytes follow directly after the voice image. With a voice of 200 bytes and 50 bytes
// of board data the buffer has 250, and RestoreCompareBuffer() accepts it only if its own
// `withBoard` leads to the same total. Without a category for the edit buffer, the target keeps
// its old contents.
void CQvnMem::SaveCompareBuffer(bool withBoard, Bytes* buffer)
{
    const QVNMEM_INFO* info = editBufferCategory();
    if (!info)
        return;
    Bytes& saved = buffer ? *buffer : m_compareBuffer;
    saved = editBufferImage(*info);
    if (withBoard) {
        const Bytes boardData = m_map.boards().GetBoardData();
        saved.insert(saved.end(), boardData.begin(), boardData.end());
    }
}

void CQvnMem::RestoreCompareBuffer(bool withBoard, const Bytes* buffer)
{
    const QVNMEM_INFO* info = editBufferCategory();
    const ByteView saved = buffer ? *buffer : m_compareBuffer;
    const int boardSize = withBoard ? m_map.boards().GetBoardDataSize() : 0;
    if (!info || std::ssize(saved) != info->voiceSize + boardSize)
        return;
    // The voice is copied after the board steps, so its blocks end up with the saved bytes
    // whatever those steps did to the memory.
    if (withBoard) {
        m_map.selectBoard(CPlugInBoardBlk::NoBoard, false);
        m_map.boards().SetBoardData(saved.subspan(info->voiceSize));
    }
    // Board data at the end of the buffer does no harm here, as only the ranges of the layout are
    // read.
    copyToEditBuffer(*info, saved, false);
}

// The source category merely has to exist; the size is compared with the target voice. The name
// can be checked only once the new bytes are in place, because it is read from them.
bool CQvnMem::SetVoice(int sourceCategory, ByteView image, int category, int voice)
{
    const MutableByteView stored = this->image(category, voice);
    if (!GetCategory(sourceCategory) || stored.empty() || image.size() != stored.size())
        return false;
    copyAsSent(image, stored);
    MakeVoiceNameUnique(category, voice);
    return true;
}

// Moves the handles of the voices and leaves their images alone. In A B C D E, moving one voice
// from 3 to 1 gives A D B C E, and moving two from 0 to 4 gives C D A B E. `to` may equal the
// number of voices, which means the end; a target within the moved range changes nothing.
void CQvnMem::MoveVoices(int category, int from, int to, int count)
{
    Category* found = elementAt(m_categories, category);
    if (!found || !fitsInside(from, count, found->voices.size()) || !fitsInside(to, 0, found->voices.size()))
        return;
    const auto first = found->voices.begin();
    if (to < from)
        std::rotate(first + to, first + from, first + from + count);
    else if (to >= from + count)
        std::rotate(first + from, first + from + count, first + to);
}

void CQvnMem::InitVoice(int category, int voice)
{
    const MutableByteView stored = image(category, voice);
    const ByteView initial = GetInitVoiceData(category);
    if (stored.empty() || initial.empty())
        return;
    copyBytes(initial, stored);

    // A limit of 4 turns "Init Voice" into "Init". The cut comes before the search for duplicates,
    // since a shortened name may clash where the full one did not.
    const int length = m_categories[category].info.voiceNameDefLen;
    if (const QString name = GetVoiceName(category, voice); length >= 0 && length < name.size())
        SetVoiceName(category, voice, name.left(length));
    MakeVoiceNameUnique(category, voice);
}

// The address is located before image() is called, so an address that the voice lacks does not
// cost it its shared image.
std::optional<VoiceParam> CQvnMem::FindVoiceParam(int category, int voice, const MidiAddress& address)
{
    const auto place = locate(category, voice, address);
    return place ? std::optional(viewsAt(*place, image(category, voice))) : std::nullopt;
}

std::optional<VoiceLayout::Place> CQvnMem::placeInCategory(int category, const MidiAddress& address) const
{
    const Category* found = elementAt(m_categories, category);
    return found ? found->info.layout.locate(address, m_map.memory()) : std::nullopt;
}

// `place` must come from placeInCategory() for this same category, as it is not checked against
// the image.
std::optional<VoiceParam> CQvnMem::paramAt(int category, int voice, const VoiceLayout::Place& place)
{
    const MutableByteView voiceImage = image(category, voice);
    return voiceImage.empty() ? std::nullopt : std::optional(viewsAt(place, voiceImage));
}

std::optional<ConstVoiceParam> CQvnMem::storedParamAt(int category, int voice,
                                                      const VoiceLayout::Place& place) const
{
    const ByteView voiceImage = GetVoiceData(category, voice);
    return voiceImage.empty() ? std::nullopt : std::optional(viewsAt(place, voiceImage));
}

std::optional<ConstVoiceParam> CQvnMem::FindVoiceParam(int category, int voice,
                                                       const MidiAddress& address) const
{
    const auto place = locate(category, voice, address);
    return place ? std::optional(viewsAt(*place, GetVoiceData(category, voice))) : std::nullopt;
}

std::optional<ConstVoiceParam> CQvnMem::FindImageParam(int category, ByteView image,
                                                       const MidiAddress& address) const
{
    const QVNMEM_INFO* info = GetCategory(category);
    if (!info || std::ssize(image) != info->voiceSize)
        return std::nullopt;
    const auto place = info->layout.locate(address, m_map.memory());
    return place ? std::optional(viewsAt(*place, image)) : std::nullopt;
}

std::optional<ConstVoiceParam> CQvnMem::FindVoiceParamEx(int category, int voice, const MidiAddress& address,
                                                         bool useDuplicates) const
{
    const auto found = FindVoiceParam(category, voice, address);
    if (found || !useDuplicates)
        return found;
    // Only the exact first address of a pair matches, not one further inside its block, and the
    // MIDI type is not compared. The first matching pair decides, even if its second address is
    // not in the voice either.
    for (const auto& [first, second] : m_duplicates) {
        if (first.address == address)
            return FindVoiceParam(category, voice, second.address);
    }
    return std::nullopt;
}

bool CQvnMem::SetVoiceParam(int category, int voice, const MidiAddress& address, ByteView source)
{
    return SetVoiceParamChanged(category, voice, address, source).has_value();
}

// The comparison is made with what was really stored: source byte 90 over a stored 7F becomes 7F
// again and counts as no change. The voice gets its own image even then, because the lookup is the
// writing one.
std::optional<bool> CQvnMem::SetVoiceParamChanged(int category, int voice, const MidiAddress& address,
                                                  ByteView source)
{
    const auto found = FindVoiceParam(category, voice, address);
    if (!found || source.size() < found->block.size())
        return std::nullopt;
    const Bytes before = toBytes(found->block);
    copyAsSent(source, found->block);
    return !std::ranges::equal(before, found->block);
}

// Current and reference memory are both brought into line, but only a difference in the current
// memory is reported to observers. Pairs with an address that is not found are skipped.
void CQvnMem::SyncDuplicateBlocks()
{
    for (const auto& [first, second] : m_duplicates) {
        const auto target = m_map.memory().FindParam(first);
        const auto source = m_map.memory().FindParam(second);
        if (!target || !source)
            continue;
        const int offset = source->param->offset;
        storeBlock(ByteView(source->block->currentMem).subspan(offset), *target->block, m_map.memory());
        copyBytes(ByteView(source->block->refMem).subspan(offset), target->block->refMem);
    }
}

// Goes the opposite way to FindVoiceParamEx(), and compares the MIDI type as well as the address.
PRM_ADDRESS CQvnMem::MapDuplicateAddress(const PRM_ADDRESS& address) const
{
    for (const auto& [first, second] : m_duplicates) {
        if (second == address)
            return first;
    }
    return address;
}

bool CQvnMem::IsMemoryAddress(int category, const LIBHDRDATA& item) const
{
    const QVNMEM_INFO* info = GetCategory(category);
    return info && info->memoryInfo && info->memoryInfo->address.address == item.address.address;
}

std::optional<VoiceLayout::Place> CQvnMem::locate(int category, int voice, const MidiAddress& address) const
{
    if (GetVoiceData(category, voice).empty())
        return std::nullopt;
    return m_categories[category].info.layout.locate(address, m_map.memory());
}

const QVNMEM_INFO* CQvnMem::editBufferCategory() const
{
    return GetCategory(m_map.editBufferBank());
}

// The emptiness test also proves both numbers valid, so the lists can be indexed directly. Calling
// this is what separates a voice from a shared image; methods that only read should use
// GetVoiceData().
MutableByteView CQvnMem::image(int category, int voice)
{
    if (GetVoiceData(category, voice).empty())
        return {};
    return m_categories[category].voices[voice].forWriting();
}

void CQvnMem::copyToEditBuffer(const QVNMEM_INFO& info, ByteView image, bool alsoCopies)
{
    for (const QVNMEM_ADRS& line : info.layout.blocks()) {
        // The block is looked up by address each time, and may differ in size from the layout's;
        // storeBlock() and copyBytes() then copy the common part.
        const auto place = m_map.memory().FindBlock(line.address);
        if (!place)
            continue;
        const ByteView bytes = image.subspan(line.offset, line.size);
        storeBlock(bytes, *place->block, m_map.memory());
        if (alsoCopies) {
            copyBytes(bytes, place->block->initMem);
            copyBytes(bytes, place->block->refMem);
        }
    }
}

// The image starts as zeros, and they remain where a block is not found or is shorter than its
// place in the layout. The following blocks keep their offsets regardless.
Bytes CQvnMem::editBufferImage(const QVNMEM_INFO& info) const
{
    Bytes image(info.voiceSize);
    for (const QVNMEM_ADRS& line : info.layout.blocks()) {
        if (const auto place = m_map.memory().FindBlock(line.address))
            copyBytes(place->block->currentMem, MutableByteView(image).subspan(line.offset, line.size));
    }
    return image;
}
