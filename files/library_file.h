#pragma once

#include "files/import_type.h"
#include "files/mute_solo_trailer.h"
#include "model/midi/address.h"

#include <QString>

#include <memory>
#include <optional>

class CPrmCtrl;
class LibraryLayout;
class QDataStream;
class QIODevice;

/// What a document or a host stream holds: read and checked whole, not yet applied.
struct LibraryContents {
    std::optional<Bytes> voices = {}; ///< the voice map's image
    std::optional<Bytes> multi = {};  ///< the multi map's image; a voice document has none
    std::optional<MuteSoloTrailer> trailer = {};

    bool TrailerMissing() const { return !trailer; }
};

/// One voice of an imported file. The bytes are valid as long as the file is.
struct VoiceRecord {
    ByteView data;
    int blockList = 0; ///< the list of the map's CBlkAdrs that says which blocks the data is made of
};

/// The voice memory of one memory map as a document, laid out as the map's template says. The voice map's
/// document is its image. The multi map's is the voice map's image, its own image and the trailer.
///
/// Made for one job, or kept while a file is open for import; the map must outlive it. The caller holds the
/// lock that guards the model. The multi is voice 0 of the multi map's bank 0: the caller stores the edit
/// buffer there before saving, and loads it from there after applying.
class CLibraryFile {
public:
    /// With a template that is incomplete or contradicts itself, every operation fails.
    explicit CLibraryFile(CPrmCtrl& map, const QString& fileName = {});
    ~CLibraryFile();

    /// Names the map that CopyVoiceToModel() writes to, and returns the one before.
    CPrmCtrl& SetPrmCtrl(CPrmCtrl& map);

    std::size_t ImageSize() const;

    /// Reads and checks the document, converting an older format, and changes nothing. Either map takes
    /// both kinds of document; an older voice file only the voice map, since it lacks voices.
    std::optional<LibraryContents> ReadFile() const;
    /// Writes what was read into the voice memories, and a trailer into the mutes and solos without sending
    /// them. The multi map's file applies all of it, the voice map's only the voices.
    void ApplyToModel(const LibraryContents& contents);
    /// ReadFile() and ApplyToModel(). A multi without a trailer leaves no part muted or soloed.
    [[nodiscard]] bool Open();
    /// On failure the old file is left as it was.
    [[nodiscard]] bool Save() const;

    /// This map's image, and the multi's trailer, as counted byte arrays. host_images.h does both maps.
    [[nodiscard]] bool SaveToStream(QDataStream& stream) const;
    /// Reads and checks what SaveToStream() wrote, and changes nothing.
    std::optional<LibraryContents> LoadFromStream(QDataStream& stream) const;

    /// True if the bytes are a whole and sound image of this map.
    bool accepts(ByteView image) const;
    /// Applies this map's bare image if it is accepted.
    [[nodiscard]] bool LoadFromMemory(ByteView image);
    [[nodiscard]] bool ReadFromDevice(QIODevice& device);
    [[nodiscard]] bool WriteToDevice(QIODevice& device) const;

    /// Reads the document and keeps its image for the operations below, apart from the model.
    [[nodiscard]] bool Import();
    /// Puts the banks' initial voices in the places that files of the type do not hold.
    void fillMissingVoices(ImportType type);

    /// Without an imported image, or outside it, these give 0, a null string, nothing or false.
    int VoiceCount(int bank) const;
    QString VoiceName(int bank, int voice) const;
    std::optional<VoiceRecord> VoiceData(int bank, int voice) const;
    /// Replaces a voice of the imported image, and its entry in the list of names, block by block by an image
    /// of a voice of the bank, such as its initial voice.
    bool SetVoiceData(int bank, int voice, ByteView voiceImage);
    /// False, with nothing changed, if the target holds another kind of voice.
    bool CopyVoiceToModel(int bank, int voice, int targetBank, int targetVoice, bool makeUnique = false);
    std::optional<PRM_ADDRESS> BankBlockAddress(int blockList, int index) const;

private:
    bool isMulti() const;
    bool hasTrailer() const;
    /// The one of the two images that belongs to this map.
    std::optional<Bytes> LibraryContents::*ownImage() const;
    bool isUsable(ByteView image) const;

    std::optional<LibraryContents> readVoiceDocument(ByteView document) const;
    std::optional<LibraryContents> readMultiDocument(ByteView document) const;
    std::optional<Bytes> ConvertData(ByteView document) const;
    bool WriteFile(ByteView image, const QString& fileName) const;
    void CopyDuplicateFile() const;

    CPrmCtrl* m_map;
    QString m_fileName;
    std::shared_ptr<const LibraryLayout> m_layout; ///< null if the template is unusable
    std::optional<Bytes> m_imported;
};
