/*
 * Moves voices between the voice memory and an image, bank by bank, using the positions that a
 * derived layout supplies. Saving appends a zeroed image, lets writeFrame() fill in all but the
 * records, then collects each voice into its place; loading walks the same records the other way.
 * Both go through findRecord(), which keeps access inside the image.
 */
#include "files/library_layout.h"

#include "model/map/memory_map.h"
#include "model/templates/template_error.h"
#include "model/voices/voice_memory.h"

std::optional<LibraryLayout::Place> LibraryLayout::findRecord(ByteView image, int bank, int voice) const
{
    if (bank < 0 || bank >= bankCount() || voice < 0 || voice >= m_banks[bank].recordCount)
        return std::nullopt;
    const std::int64_t offset = recordOffset(image, bank, voice);
    const std::size_t size = blocksOf(bank).recordSize();
    // The offset is signed and may come from the image itself, so it is converted only after this
    // check.
    if (!fitsInside(offset, size, image.size()))
        return std::nullopt;
    return Place{static_cast<std::size_t>(offset), size};
}

Bytes LibraryLayout::buildImage(const CPrmCtrl& map) const
{
    Bytes image;
    appendImage(map, image);
    return image;
}

void LibraryLayout::appendImage(const CPrmCtrl& map, Bytes& document) const
{
    document.resize(document.size() + ImageSize());
    // Taken after resize(), which may move the document's bytes.
    const MutableByteView image = MutableByteView(document).last(ImageSize());
    // The frame comes first because recordOffset() is given the image and may read positions from
    // it.
    writeFrame(map, image);
    CollectVoiceData(map, image);
}

void LibraryLayout::ApplyToModel(ByteView image, CPrmCtrl& map) const
{
    for (int bank = 0; bank < bankCount(); ++bank)
        LoadBank(image, bank, map);
}

void LibraryLayout::CollectVoiceData(const CPrmCtrl& map, MutableByteView image) const
{
    for (int bank = 0; bank < bankCount(); ++bank)
        SaveBank(map, bank, image);
}

void LibraryLayout::SaveBank(const CPrmCtrl& map, int bank, MutableByteView image) const
{
    // Ends at the first voice without a record, be it past the bank's count or outside the image.
    for (int voice = 0; const auto record = findRecord(image, bank, voice); ++voice)
        blocksOf(bank).CollectVoice(map.voiceMemory(), bank, voice, record->in(image));
}

void LibraryLayout::LoadBank(ByteView image, int bank, CPrmCtrl& map) const
{
    const RecordBlocks& blocks = blocksOf(bank);
    const RecordBlocks::BankPlaces places = blocks.placesIn(map.voiceMemory(), bank);
    for (int voice = 0; const auto record = findRecord(image, bank, voice); ++voice)
        blocks.applyVoice(record->in(image), map.voiceMemory(), bank, voice, places);
}

void LibraryLayout::addBank(const CPrmCtrl& map, int recordCount, RecordBlocks blocks)
{
    // bankCount() is the index of the bank being added until push_back() raises it, so banks must
    // be added in the voice memory's order. One without records needs no category.
    const QVNMEM_INFO* category = map.GetCategory(bankCount());
    requireInTemplate(
        recordCount == 0
            || (category && (category->current || blocks.fit(map.voiceMemory(), bankCount(), 0))),
        "a bank of the library file does not match the voice memory");
    m_banks.push_back({recordCount, std::move(blocks)});
}

bool LibraryLayout::holdsAllRecords(ByteView image) const
{
    for (int bank = 0; bank < bankCount(); ++bank) {
        for (int voice = 0; voice < m_banks[bank].recordCount; ++voice) {
            // Goes by the count, since a loop that stops at the first missing record could not
            // tell a cut image from the end of a bank.
            if (!findRecord(image, bank, voice))
                return false;
        }
    }
    return true;
}

QString TextFromFixedBytes(ByteView bytes)
{
    // Without a zero the whole range counts. "Pad" with two blanks and a zero gives length 5,
    // which the loop reduces to 3.
    std::size_t length = std::ranges::find(bytes, 0) - bytes.begin();
    while (length > 0 && bytes[length - 1] == ' ')
        --length;
    return QString::fromLatin1(toByteArray(bytes.first(length)));
}
