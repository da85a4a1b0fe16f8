#pragma once

#include "files/record_blocks.h"

#include <QString>

/// Where the image of one memory map keeps its voices and their names. The template chooses between
/// FlatLayout and CLibFileKVDN, whose constructors throw TemplateError. Constant once made; it holds
/// neither an image nor the map. The images that it is given have ImageSize() bytes.
class LibraryLayout {
public:
    struct Place {
        std::size_t offset;
        std::size_t size;

        template <class Byte>
        std::span<Byte> in(std::span<Byte> image) const
        {
            return image.subspan(offset, size);
        }
    };

    virtual ~LibraryLayout() = default;

    virtual std::size_t ImageSize() const = 0;
    virtual bool HeaderMatches(ByteView image) const = 0;
    /// True if every voice can be found in the image. This is all that is asked of a converted one.
    virtual bool isUsable(ByteView image) const = 0;
    /// Whether a multi in this layout is followed by its mutes and solos.
    virtual bool hasTrailer() const = 0;
    /// The file of which a copy goes beside every saved document; empty for none.
    virtual QString duplicateFile() const { return {}; }

    /// How many names the image lists for the bank.
    virtual int VoiceCount(int bank) const = 0;
    /// A voice's entry in the list of names. It begins with the name.
    virtual std::optional<Place> findName(int bank, int voice) const = 0;
    /// Nothing if there is no such voice, or its record does not lie inside the image.
    std::optional<Place> findRecord(ByteView image, int bank, int voice) const;
    /// For a bank in which findRecord() finds something.
    const RecordBlocks& blocksOf(int bank) const { return m_banks[bank].blocks; }
    int bankCount() const { return static_cast<int>(m_banks.size()); }

    Bytes buildImage(const CPrmCtrl& map) const;
    /// The same at the end of a document, which saves a copy of it.
    void appendImage(const CPrmCtrl& map, Bytes& document) const;
    void ApplyToModel(ByteView image, CPrmCtrl& map) const;

protected:
    /// Adds the records of the voice memory's next bank.
    void addBank(const CPrmCtrl& map, int recordCount, RecordBlocks blocks);
    bool holdsAllRecords(ByteView image) const;

private:
    struct Bank {
        int recordCount;
        RecordBlocks blocks;
    };

    void CollectVoiceData(const CPrmCtrl& map, MutableByteView image) const;
    void SaveBank(const CPrmCtrl& map, int bank, MutableByteView image) const;
    void LoadBank(ByteView image, int bank, CPrmCtrl& map) const;

    /// Turns zeros into an image that lacks only the voices' records.
    virtual void writeFrame(const CPrmCtrl& map, MutableByteView image) const = 0;
    /// Where the record is said to be, which need not be inside the image.
    virtual std::int64_t recordOffset(ByteView image, int bank, int voice) const = 0;

    std::vector<Bank> m_banks;
};

/// The text up to the first zero, without the blanks at its end.
QString TextFromFixedBytes(ByteView bytes);
