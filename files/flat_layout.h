#pragma once

#include "files/library_layout.h"

class CIniFileJob;
class TemplateSection;
class Tokens;

/// The image whose every offset the template gives: two header texts, a directory of names, the records.
class FlatLayout final : public LibraryLayout {
public:
    FlatLayout(const CPrmCtrl& map, const CIniFileJob& file, std::size_t imageSize);

    std::size_t ImageSize() const override { return m_imageSize; }
    bool HeaderMatches(ByteView image) const override;
    bool isUsable(ByteView) const override { return true; }
    bool hasTrailer() const override { return true; }
    int VoiceCount(int bank) const override;
    std::optional<Place> findName(int bank, int voice) const override;

private:
    struct Header {
        int offset = 0;
        Bytes text;
    };

    struct DIRCTORY_INFO {
        int bank;
        int voiceCount;
        std::int64_t offset;    ///< where the names are written
        std::int64_t firstName; ///< where they are read: after those of the entries before
    };

    struct VOICEDATA_DATA {
        std::int64_t offset;
        std::int64_t stride;
    };

    Header readHeader(const TemplateSection& section, Tokens text) const;
    void readDirectory(const CPrmCtrl& map, const TemplateSection& section);
    void readVoiceData(const CPrmCtrl& map, const TemplateSection& section);
    void requireInImage(std::int64_t offset, std::int64_t size) const;

    const DIRCTORY_INFO* FindDirectory(int bank) const;
    void WriteHeader(MutableByteView image) const;
    void WriteVoiceHeader(MutableByteView image) const;
    void CollectDirectory(const CPrmCtrl& map, MutableByteView image) const;
    void writeFrame(const CPrmCtrl& map, MutableByteView image) const override;
    std::int64_t recordOffset(ByteView image, int bank, int voice) const override;

    std::size_t m_imageSize;
    std::vector<Header> m_headers; ///< the first is written, all are accepted
    Header m_voiceHeader;
    std::int64_t m_nameRecordSize = 0;
    std::vector<DIRCTORY_INFO> m_directory;
    std::vector<VOICEDATA_DATA> m_voiceData;
};
