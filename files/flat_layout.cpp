/*
 * Finds the headers, voice names and voice records in a library image whose layout a template file
 * describes. The constructor reads the template's sections and checks their areas against the
 * image size. The other methods work out offsets from the stored entries without checking the
 * image again, so they need one of that size. Voice data is found by the position of its line, a
 * directory entry by its bank number. writeFrame fills in everything but the voice records.
 */
#include "files/flat_layout.h"

#include "model/map/memory_map.h"
#include "model/templates/template_section.h"
#include "model/voices/voice_memory.h"

namespace {

/// A section that describes an area of the image. Its size must be given, but nothing depends on it.
TemplateSection areaSection(const CIniFileJob& file, std::string_view name)
{
    TemplateSection section(file, name);
    requireInTemplate(section.has("mem_size"), "an area of the library file has no mem_size");
    return section;
}

} // namespace

// The image size is stored before any section is read, because requireInImage compares with it.
FlatLayout::FlatLayout(const CPrmCtrl& map, const CIniFileJob& file, std::size_t imageSize)
    : m_imageSize(imageSize)
{
    const TemplateSection header = areaSection(file, "libraryfile_Header");
    m_headers.push_back(readHeader(header, header.tokens("header")));
    if (header.has("ex_header_size")) {
        // These texts share the mem_offset of the first header, so they are alternatives for the
        // same place.
        for (const Tokens& text : header.lines("ex_header_size"))
            m_headers.push_back(readHeader(header, text));
    }

    const TemplateSection voiceHeader = areaSection(file, "libraryfile_VoiceHeader");
    m_voiceHeader = readHeader(voiceHeader, voiceHeader.tokens("header"));

    readDirectory(map, areaSection(file, "libraryfile_Directory"));
    readVoiceData(map, areaSection(file, "library_Voice_Data"));
}

bool FlatLayout::HeaderMatches(ByteView image) const
{
    // One matching text is enough here, while WriteHeader writes just the first.
    return std::ranges::any_of(m_headers, [&](const Header& header) {
        return std::ranges::equal(image.subspan(header.offset, header.text.size()), header.text);
    });
}

int FlatLayout::VoiceCount(int bank) const
{
    const DIRCTORY_INFO* entry = FindDirectory(bank);
    return entry ? entry->voiceCount : 0;
}

std::optional<LibraryLayout::Place> FlatLayout::findName(int bank, int voice) const
{
    const DIRCTORY_INFO* entry = FindDirectory(bank);
    if (!entry || voice < 0 || voice >= entry->voiceCount)
        return std::nullopt;
    return Place{static_cast<std::size_t>(entry->firstName + voice * m_nameRecordSize),
                 static_cast<std::size_t>(m_nameRecordSize)};
}

FlatLayout::Header FlatLayout::readHeader(const TemplateSection& section, Tokens text) const
{
    const std::string_view characters = text.GetNextToken();
    Header header = {section.integer("mem_offset"), Bytes(characters.begin(), characters.end())};
    requireInImage(header.offset, std::ssize(header.text));
    return header;
}

void FlatLayout::readDirectory(const CPrmCtrl& map, const TemplateSection& section)
{
    const std::int64_t start = section.integer("mem_offset");
    m_nameRecordSize = section.integer("directorySize", 0);

    // Places the names as if the entries were packed: with 14-byte names, a first entry of 128
    // voices puts the second at start + 1792. findName counts from this position, CollectDirectory
    // from the offset that the line gives.
    std::int64_t firstName = start;
    for (Tokens fields : section.lines()) {
        // Braces evaluate from left to right, so the fields are taken in the order of the line:
        // bank, voice count, offset.
        const DIRCTORY_INFO entry = {fields.integer(), fields.integer(0, TemplateSection::LargestCount),
                                     start + fields.integer(), firstName};
        const QVNMEM_INFO* category = map.GetCategory(entry.bank);
        requireInTemplate(category != nullptr, "the directory lists a bank that the voice memory lacks");
        // Makes room for the bank's voice count in the memory, not the entry's, because
        // CollectDirectory goes on for as long as the memory has voices.
        requireInImage(entry.offset, category->bank.voiceCount * m_nameRecordSize);
        requireInImage(entry.firstName, entry.voiceCount * m_nameRecordSize);
        m_directory.push_back(entry);
        firstName += entry.voiceCount * m_nameRecordSize;
    }
}

void FlatLayout::readVoiceData(const CPrmCtrl& map, const TemplateSection& section)
{
    const std::int64_t start = section.integer("mem_offset");
    for (Tokens fields : section.lines()) {
        // The first field is not used. The bank follows from the position of the line, as
        // recordOffset shows.
        fields.skip(1);
        const int voiceCount = fields.integer(0, TemplateSection::LargestCount);
        const VOICEDATA_DATA entry = {start + fields.integer(), fields.integer(0)};
        RecordBlocks blocks(map, fields.integer(), RecordBlocks::Spacing::ByParameterOffset);

        const auto recordSize = static_cast<std::int64_t>(blocks.recordSize());
        // The stride matters from the second record on, so a single voice may have a stride of 0.
        requireInTemplate(voiceCount <= 1 || entry.stride >= recordSize, "voice records overlap");
        // The last record needs its own size, not a full stride: 128 voices with a stride of 960
        // and a size of 952 take 127 * 960 + 952 = 122872 bytes.
        if (voiceCount > 0)
            requireInImage(entry.offset, (voiceCount - 1) * entry.stride + recordSize);
        // Each line adds one entry here and one bank below, so the same number fits both. The
        // record size was taken earlier because blocks is moved away.
        m_voiceData.push_back(entry);
        addBank(map, voiceCount, std::move(blocks));
    }
}

void FlatLayout::requireInImage(std::int64_t offset, std::int64_t size) const
{
    requireInTemplate(fitsInside(offset, size, m_imageSize),
                      "an area of the library file lies outside fileSize");
}

const FlatLayout::DIRCTORY_INFO* FlatLayout::FindDirectory(int bank) const
{
    const auto entry = std::ranges::find(m_directory, bank, &DIRCTORY_INFO::bank);
    // The bank number must also lie below the count of entries: with six entries, only banks 0 to
    // 5 can be found.
    return bank < std::ssize(m_directory) && entry != m_directory.end() ? &*entry : nullptr;
}

void FlatLayout::WriteHeader(MutableByteView image) const
{
    std::ranges::copy(m_headers.front().text, image.begin() + m_headers.front().offset);
}

void FlatLayout::WriteVoiceHeader(MutableByteView image) const
{
    std::ranges::copy(m_voiceHeader.text, image.begin() + m_voiceHeader.offset);
}

void FlatLayout::CollectDirectory(const CPrmCtrl& map, MutableByteView image) const
{
    for (const DIRCTORY_INFO& entry : m_directory) {
        // GetCategory gives no null here as long as the map has the banks of the one that
        // readDirectory checked.
        const MidiAddress address = map.GetCategory(entry.bank)->nameAddress.address;
        for (int voice = 0; const auto name = map.voiceMemory().FindVoiceParam(entry.bank, voice, address);
             ++voice)
            copyWhatFits(name->rest,
                         image.subspan(entry.offset + voice * m_nameRecordSize, m_nameRecordSize));
    }
}

void FlatLayout::writeFrame(const CPrmCtrl& map, MutableByteView image) const
{
    WriteHeader(image);
    WriteVoiceHeader(image);
    CollectDirectory(map, image);
}

std::int64_t FlatLayout::recordOffset(ByteView, int bank, int voice) const
{
    // The bank is used directly as an index, so it must be below the number of voice data lines.
    return m_voiceData[bank].offset + voice * m_voiceData[bank].stride;
}
