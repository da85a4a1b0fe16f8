#pragma once

#include "files/library_layout.h"

#include <map>
#include <string_view>

class CIniFileJob;
class TemplateSection;

/// The chunked container "KVDN". Its chunks are never laid out here: an image starts as a copy of the empty
/// reference container that is installed beside the template, and is accepted only if it has the same
/// header and catalogue. The offsets of the voices' records are still the image's own, but each must lead to
/// a place where the reference container keeps a record of that chunk.
class CLibFileKVDN final : public LibraryLayout {
public:
    CLibFileKVDN(const CPrmCtrl& map, const CIniFileJob& file);

    std::size_t ImageSize() const override { return m_reference.size(); }
    bool HeaderMatches(ByteView image) const override;
    bool isUsable(ByteView image) const override;
    bool hasTrailer() const override { return false; }
    QString duplicateFile() const override { return m_duplicateFile; }
    int VoiceCount(int bank) const override;
    std::optional<Place> findName(int bank, int voice) const override;

private:
    /// The start of a chunk, unless the container lacks it.
    using Chunk = std::optional<std::int64_t>;

    struct KVDN_CHUNK {
        Chunk names;
        Chunk data;
    };

    /// Where the entries of one bank are.
    struct KVDN_DATA {
        KVDN_CHUNK chunks;
        int firstEntry;
        int voiceCount;
        int nameLength;
    };

    void LoadConfiguration(const CPrmCtrl& map, const CIniFileJob& file);
    void readFormat(const CPrmCtrl& map, const TemplateSection& section);
    std::vector<KVDN_CHUNK> readChunks(const TemplateSection& section);
    void readBanks(const CPrmCtrl& map, const TemplateSection& section,
                   const std::vector<KVDN_CHUNK>& chunks);
    void requireEntries(const Chunk& chunk, int count) const;
    void noteRecordStarts();
    bool recordsLieOnRecords(ByteView image) const;
    Chunk FindChunk(std::string_view id) const;

    void LoadTemplateImage(MutableByteView image) const;
    void WriteRootNames(const CPrmCtrl& map, MutableByteView image) const;
    void WriteBankNames(const CPrmCtrl& map, MutableByteView image) const;
    void writeFrame(const CPrmCtrl& map, MutableByteView image) const override;
    std::int64_t recordOffset(ByteView image, int bank, int voice) const override;

    ByteView m_reference;
    QString m_duplicateFile;
    std::size_t m_catalogueStart = 0;
    std::size_t m_catalogueEnd = 0;
    Chunk m_root;
    int m_rootCategoryOffset = 0; ///< 0: the root's entries name no category
    std::vector<KVDN_DATA> m_data;
    /// Sorted, for each data chunk by its start.
    std::map<std::int64_t, std::vector<std::int64_t>> m_recordStarts;
};
