/*
 * Reads the layout of a chunked container from its template and reference container, checks images
 * against it, and writes the frame of names around the voices' records. Construction finds the
 * chunks through the reference's catalogue, sets up the banks and notes where their records start;
 * the checks and writers work from these members. An image whose header matches has the same
 * catalogue, so chunk starts found in the reference hold for it too. Record offsets are read from
 * the image itself.
 */
#include "files/container_layout.h"

#include "model/map/memory_map.h"
#include "model/templates/template_section.h"
#include "platform/system/files.h"

#include <mutex>

namespace {

// An entry of the catalogue is a chunk's id and its offset.
constexpr std::size_t IdSize = 4;
constexpr std::size_t OffsetSize = 4;
constexpr std::size_t CatalogueEntrySize = IdSize + OffsetSize;
constexpr std::int64_t AbsentChunk = 0xFFFFFFFF;

// A chunk is a header and one entry per voice. The root has one more entry before those of the voices.
constexpr int ChunkHeaderSize = 32;
constexpr int EntrySize = 32;
constexpr int FirstRootEntry = 1;

// Within an entry.
constexpr int NameFieldSize = 16;
constexpr int RootNameField = 16;
constexpr int DataOffsetField = 8;

// Entries are counted from 0 behind the header: entry 2 of a chunk at 1000 starts at 1000 + 32 + 2
// * 32 = 1096.
constexpr std::int64_t entryOffset(std::int64_t chunk, std::int64_t entry)
{
    return chunk + ChunkHeaderSize + entry * EntrySize;
}

// The unsigned cast keeps offsets from 0x80000000 up positive in the wider result, and lets
// 0xFFFFFFFF compare equal to AbsentChunk.
std::int64_t readOffset(ByteView image, std::size_t position)
{
    return static_cast<std::uint32_t>(BigEndianToInt(image.subspan(position, OffsetSize)));
}

/// Like the templates, a reference container is read once and kept. Empty if it cannot be read. It is an
/// empty container, nearly all zeros.
ByteView referenceContainer(const QString& path)
{
    static std::mutex mutex;
    static std::map<QString, SparseBytes> containers;
    const std::lock_guard lock(mutex);
    // Elements of a std::map stay in place when others are added, and one that holds bytes is not
    // assigned again, so views handed out earlier remain valid. A failed read leaves an empty
    // element, which the next call tries again.
    SparseBytes& container = containers[path];
    if (container.view().empty())
        container = readSparseFile(path).value_or(SparseBytes());
    return container.view();
}

/// `field` reaches to the end of the entry, since a name may be longer than the bytes that are cleared.
void writeName(const CPrmCtrl& map, int bank, int voice, MutableByteView field)
{
    const BankRecord& record = map.GetCategory(bank)->bank;
    const QString name = map.GetVoiceItemText(record.kind, bank, HeaderItem::Name, voice);
    // A name of 5 letters with a record length of 10 becomes 5 letters, 5 spaces and 6 zeros. The
    // field must have at least NameFieldSize bytes.
    std::ranges::fill(field.first(NameFieldSize), 0);
    copyWhatFits(viewOf(name.leftJustified(record.nameLength).toLatin1()), field);
}

} // namespace

CLibFileKVDN::CLibFileKVDN(const CPrmCtrl& map, const CIniFileJob& file)
{
    LoadConfiguration(map, file);
}

void CLibFileKVDN::LoadConfiguration(const CPrmCtrl& map, const CIniFileJob& file)
{
    // The order matters: readChunks searches m_reference within the catalogue bounds that
    // readFormat sets, readBanks picks from those chunks, and noteRecordStarts goes through the
    // banks.
    readFormat(map, TemplateSection(file, "KVDN_Format"));
    const std::vector<KVDN_CHUNK> chunks = readChunks(TemplateSection(file, "KVDN_CHUNK_INFO"));
    readBanks(map, TemplateSection(file, "KVDN_DATA_INFO"), chunks);
    requireInTemplate(holdsAllRecords(m_reference), "the reference container points outside itself");
    noteRecordStarts();
}

// Compares everything before the catalogue's end, so the image must be at least that long.
bool CLibFileKVDN::HeaderMatches(ByteView image) const
{
    return std::equal(m_reference.begin(), m_reference.begin() + m_catalogueEnd, image.begin());
}

bool CLibFileKVDN::isUsable(ByteView image) const
{
    return HeaderMatches(image) && holdsAllRecords(image) && recordsLieOnRecords(image);
}

int CLibFileKVDN::VoiceCount(int bank) const
{
    // A bank outside the list has no voices, which spares findName a check of its own.
    return fitsInside(bank, 1, m_data.size()) ? m_data[bank].voiceCount : 0;
}

std::optional<LibraryLayout::Place> CLibFileKVDN::findName(int bank, int voice) const
{
    // The empty result for the voice after the last is what ends the loop in WriteBankNames.
    if (voice < 0 || voice >= VoiceCount(bank) || !m_data[bank].chunks.names)
        return std::nullopt;
    const KVDN_DATA& data = m_data[bank];
    return Place{static_cast<std::size_t>(entryOffset(*data.chunks.names, data.firstEntry + voice)),
                 static_cast<std::size_t>(std::min(data.nameLength, EntrySize))};
}

void CLibFileKVDN::readFormat(const CPrmCtrl& map, const TemplateSection& section)
{
    const auto installed = [&](std::string_view name) {
        return name.empty() ? QString() : matchPathCase(map.editorFolder() + fromTemplateText(name));
    };
    m_reference = referenceContainer(installed(section.text("DataFile")));
    m_duplicateFile = installed(section.text("DuplicateFile"));

    // The catalogue's first byte belongs to no entry.
    const std::size_t headerSize = section.integer("FileHeaderSize", 0);
    // With a header of 16 bytes and a ChunkInformationSize of 81, the entries run from 17 up to
    // 97, which makes ten of them.
    m_catalogueStart = headerSize + 1;
    m_catalogueEnd = headerSize + section.integer("ChunkInformationSize", 0);
    requireInTemplate(m_reference.size() > m_catalogueEnd, "the reference container is missing or cut");
}

std::vector<CLibFileKVDN::KVDN_CHUNK> CLibFileKVDN::readChunks(const TemplateSection& section)
{
    Tokens root = section.tokens("root");
    root.skip(1);
    m_root = FindChunk(root.text());
    // A value of 0 or less turns the category off in WriteRootNames; the upper limit keeps its
    // byte inside the entry.
    m_rootCategoryOffset = root.integer(std::numeric_limits<int>::min(), EntrySize - 1);

    std::vector<KVDN_CHUNK> chunks;
    // Braces evaluate from left to right, so a line's first id is that of the names and its second
    // that of the data. Arguments of an ordinary call would have no such fixed order.
    for (Tokens ids : section.lines())
        chunks.push_back({FindChunk(ids.text()), FindChunk(ids.text())});
    return chunks;
}

void CLibFileKVDN::readBanks(const CPrmCtrl& map, const TemplateSection& section,
                             const std::vector<KVDN_CHUNK>& chunks)
{
    int rootEntries = FirstRootEntry;
    for (Tokens fields : section.lines()) {
        // Banks have no number in the template: the count of those added so far is the index of
        // the one being read. So m_data and addBank must advance together.
        const QVNMEM_INFO* category = map.GetCategory(bankCount());
        requireInTemplate(category != nullptr, "the container has more banks than the voice memory");

        // The number of a bank's chunks is also that of its block address list.
        const int number = fields.integer(0, static_cast<int>(chunks.size()) - 1);
        const KVDN_DATA data = {chunks[number], fields.integer(0, TemplateSection::LargestCount),
                                category->bank.voiceCount, category->bank.nameLength};
        requireEntries(data.chunks.names, data.firstEntry + data.voiceCount);
        requireEntries(data.chunks.data, data.firstEntry + data.voiceCount);
        rootEntries += data.voiceCount;

        m_data.push_back(data);
        // Without a data chunk the bank gets no records, since recordOffset dereferences that
        // chunk. Its names can still be written.
        addBank(map, data.chunks.data ? data.voiceCount : 0,
                RecordBlocks(map, number, RecordBlocks::Spacing::BackToBack));
    }
    // The root's entries run on through all banks: two banks of 128 and 16 voices need 1 + 128 +
    // 16 = 145.
    requireEntries(m_root, rootEntries);
}

// `count` is one past the last entry needed, so its offset may equal the container's size. A
// missing chunk needs nothing and passes.
void CLibFileKVDN::requireEntries(const Chunk& chunk, int count) const
{
    requireInTemplate(!chunk || fitsInside(entryOffset(*chunk, count), 0, m_reference.size()),
                      "a chunk's entries lie outside the reference container");
}

// Banks may share a chunk, so starts are gathered by chunk and sorted once all banks are in;
// recordsLieOnRecords searches them by halving.
void CLibFileKVDN::noteRecordStarts()
{
    for (int bank = 0; bank < bankCount(); ++bank) {
        if (const Chunk& chunk = m_data[bank].chunks.data) {
            for (int voice = 0; voice < m_data[bank].voiceCount; ++voice)
                m_recordStarts[*chunk].push_back(recordOffset(m_reference, bank, voice));
        }
    }
    for (auto& [chunk, starts] : m_recordStarts)
        std::ranges::sort(starts);
}

/// An offset elsewhere would fill a voice with the bytes of a chunk's header, its entries or parts of two
/// records, all of which fit inside the image.
bool CLibFileKVDN::recordsLieOnRecords(ByteView image) const
{
    for (int bank = 0; bank < bankCount(); ++bank) {
        const Chunk& chunk = m_data[bank].chunks.data;
        for (int voice = 0; chunk && voice < m_data[bank].voiceCount; ++voice) {
            // Only membership counts: voices may lie in another order than in the reference
            // container, and two may share a record.
            if (!std::ranges::binary_search(m_recordStarts.at(*chunk), recordOffset(image, bank, voice)))
                return false;
        }
    }
    return true;
}

CLibFileKVDN::Chunk CLibFileKVDN::FindChunk(std::string_view id) const
{
    for (std::size_t entry = m_catalogueStart;
         entry < m_catalogueEnd && fitsInside(entry, CatalogueEntrySize, m_reference.size());
         entry += CatalogueEntrySize) {
        // The comparison includes the length, so an id that is not four characters long matches
        // nothing. An unknown id and a known one marked absent give the same empty result.
        if (std::ranges::equal(m_reference.subspan(entry, IdSize), id)) {
            const std::int64_t offset = readOffset(m_reference, entry + IdSize);
            return offset == AbsentChunk ? Chunk() : offset;
        }
    }
    return std::nullopt;
}

void CLibFileKVDN::LoadTemplateImage(MutableByteView image) const
{
    std::ranges::copy(m_reference, image.begin());
}

void CLibFileKVDN::WriteRootNames(const CPrmCtrl& map, MutableByteView image) const
{
    if (!m_root)
        return;
    // Not reset between banks: after a first bank of 128 voices, the second begins at entry 129.
    // Banks without chunks of their own use up entries too.
    int index = FirstRootEntry;
    for (int bank = 0; bank < bankCount(); ++bank) {
        const int kind = map.GetCategory(bank)->bank.kind;
        for (int voice = 0; voice < VoiceCount(bank); ++voice) {
            const MutableByteView entry = image.subspan(entryOffset(*m_root, index++), EntrySize);
            if (m_rootCategoryOffset > 0) {
                if (const auto category = map.GetVoiceHeaderData(kind, bank, HeaderItem::Category, voice))
                    copyWhatFits(*category, entry.subspan(m_rootCategoryOffset, 1));
            }
            writeName(map, bank, voice, entry.subspan(RootNameField));
        }
    }
}

void CLibFileKVDN::WriteBankNames(const CPrmCtrl& map, MutableByteView image) const
{
    for (int bank = 0; bank < bankCount(); ++bank) {
        for (int voice = 0; const auto name = findName(bank, voice); ++voice)
            writeName(map, bank, voice, image.subspan(name->offset, EntrySize));
    }
}

void CLibFileKVDN::writeFrame(const CPrmCtrl& map, MutableByteView image) const
{
    // The copy covers the whole image and would wipe out names written before it.
    LoadTemplateImage(image);
    WriteRootNames(map, image);
    WriteBankNames(map, image);
}

std::int64_t CLibFileKVDN::recordOffset(ByteView image, int bank, int voice) const
{
    const KVDN_DATA& data = m_data[bank];
    const std::int64_t chunk = *data.chunks.data;
    // Stored offsets count from the chunk's start: 4128 in a chunk at 1000 means 5128 in the
    // image. The bank must have a data chunk.
    return chunk + readOffset(image, entryOffset(chunk, data.firstEntry + voice) + DataOffsetField);
}
