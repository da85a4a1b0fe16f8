/*
 * Keeps the image of an imported document in m_imported and serves single voices from it, apart
 * from the model. Import() must succeed first; until then the lookups find nothing. The layout
 * locates names and records in the image, and CopyVoiceToModel() alone writes to the voice memory.
 */
#include "files/library_file.h"

#include "files/library_layout.h"
#include "model/map/memory_map.h"
#include "model/voices/block_address_lists.h"
#include "model/voices/voice_memory.h"

bool CLibraryFile::Import()
{
    // A failed read counts as empty contents, so it also drops the image of an earlier import. The
    // multi map's file fails here on a document that holds only voices.
    m_imported = std::move(ReadFile().value_or(LibraryContents()).*ownImage());
    return m_imported.has_value();
}

void CLibraryFile::fillMissingVoices(ImportType type)
{
    for (int bank = 0; bank < m_map->voiceMemory().GetBankCount(); ++bank) {
        const int count = VoiceCount(bank);
        // Without a gap the loop starts at count and does nothing. For V2Q and a bank 2 of 24
        // voices, it replaces voices 16 to 23.
        for (int voice = firstMissingVoice(type, bank).value_or(count); voice < count; ++voice)
            SetVoiceData(bank, voice, m_map->GetInitVoiceData(bank));
    }
}

int CLibraryFile::VoiceCount(int bank) const
{
    return m_imported ? m_layout->VoiceCount(bank) : 0;
}

QString CLibraryFile::VoiceName(int bank, int voice) const
{
    const auto entry = m_imported ? m_layout->findName(bank, voice) : std::nullopt;
    const QVNMEM_INFO* category = m_map->GetCategory(bank);
    if (!entry || !category)
        return {};
    // The entry may be longer than the name, as it only begins with it, or shorter than the
    // category's length.
    const std::size_t length = std::min<std::size_t>(category->bank.nameLength, entry->size);
    return TextFromFixedBytes(entry->in(ByteView(*m_imported)).first(length));
}

std::optional<VoiceRecord> CLibraryFile::VoiceData(int bank, int voice) const
{
    const auto record = m_imported ? m_layout->findRecord(*m_imported, bank, voice) : std::nullopt;
    if (!record)
        return std::nullopt;
    // The data is a view into m_imported, so another Import() makes it invalid.
    return VoiceRecord{record->in(ByteView(*m_imported)), m_layout->blocksOf(bank).blockList()};
}

bool CLibraryFile::SetVoiceData(int bank, int voice, ByteView voiceImage)
{
    const auto record = m_imported ? m_layout->findRecord(*m_imported, bank, voice) : std::nullopt;
    if (!record)
        return false;
    // The record need not list the blocks in the order of the voice's image.
    const MutableByteView image(*m_imported);
    const CQvnMem& memory = m_map->voiceMemory();
    m_layout->blocksOf(bank).collectImage(memory, bank, voiceImage, record->in(image));
    const QVNMEM_INFO* category = m_map->GetCategory(bank);
    const auto entry = m_layout->findName(bank, voice);
    const auto name =
        category ? memory.FindImageParam(bank, voiceImage, category->nameAddress.address) : std::nullopt;
    // VoiceName() reads this entry and not the record, so it would go on giving the old name
    // without the copy.
    if (entry && name)
        copyWhatFits(name->rest, entry->in(image));
    return true;
}

bool CLibraryFile::CopyVoiceToModel(int bank, int voice, int targetBank, int targetVoice, bool makeUnique)
{
    CQvnMem& memory = m_map->voiceMemory();
    const std::optional<VoiceRecord> record = VoiceData(bank, voice);
    // A record that was found also proves that the layout exists and the bank is in range, which
    // blocksOf() does not check.
    if (!record || !m_layout->blocksOf(bank).fit(memory, targetBank, targetVoice))
        return false;
    m_layout->blocksOf(bank).applyVoice(record->data, memory, targetBank, targetVoice);
    if (makeUnique)
        memory.MakeVoiceNameUnique(targetBank, targetVoice);
    return true;
}

std::optional<PRM_ADDRESS> CLibraryFile::BankBlockAddress(int blockList, int index) const
{
    return m_map->blockAddressLists().GetBlockAdrs(blockList, index);
}
