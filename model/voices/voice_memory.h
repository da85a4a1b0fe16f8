#pragma once

#include "model/voices/voice_category.h"

#include <memory>

class CEditorBlk;
class CMidiFormat;
class CPlugInBoardBlk;
struct LIBHDRDATA;

/// What CQvnMem uses of its map: the formats and parameter memory that its voices are read against, the
/// boards, and the bank of the edit buffer. The map outlives it.
class VoiceMemoryContext {
public:
    virtual const CMidiFormat& formats() const = 0;
    virtual CEditorBlk& memory() = 0;
    virtual const CEditorBlk& memory() const = 0;
    virtual CPlugInBoardBlk& boards() = 0;
    /// CPrmCtrl::SelectPluginBoard().
    virtual void selectBoard(int board, bool check) = 0;
    /// The bank of the stored voice that the edit buffer stands for.
    virtual int editBufferBank() const = 0;

protected:
    ~VoiceMemoryContext() = default;
};

/// Removes all white space from the end.
void StripTrailingSpaces(QString& text);

/// A parameter inside a stored voice. All three views start at the parameter and stay valid until the map
/// is loaded again.
template <class View>
struct VoiceParamViews {
    View param;
    View block; ///< to the end of this instance of its block: all of it, for the block's first parameter
    View rest;  ///< to the end of the voice
};
using VoiceParam = VoiceParamViews<MutableByteView>;
using ConstVoiceParam = VoiceParamViews<ByteView>;

/// The stored voices of one memory map: byte images in categories, which are the banks that the user sees.
/// The edit buffer is the map's parameter memory. The multi map keeps the multi as voice 0 of category 0.
///
/// Owned by its map and without a lock of its own. Any category or voice number is safe to pass: outside
/// the lists, and where a category has no stored voices, the answer is false, empty or nothing.
class CQvnMem {
public:
    explicit CQvnMem(VoiceMemoryContext& map);

    /// Needs the map's formats and parameter memory. Every voice starts as a copy of that memory.
    bool Load(const QString& templatePath);
    void Clear();

    int GetBankCount() const;
    const QVNMEM_INFO* GetCategory(int category) const;
    std::optional<BankRecord> GetBankInfo(int category) const;
    /// Voices that start alike share their bytes until one of them is written: a view of a voice then shows
    /// what it held before, so a caller that writes a voice takes a new view of it.
    ByteView GetVoiceData(int category, int voice) const;
    /// The voice's own bytes for writing, with none of the renaming that SetVoice() may do. The view stays
    /// the voice's through later writes.
    MutableByteView image(int category, int voice);
    /// Only editable categories have an initial voice.
    ByteView GetInitVoiceData(int category) const;

    /// `alsoCopies` fills the initial and the reference memory as well.
    bool LoadToEditBuffer(int category, int voice, bool alsoCopies = false);
    bool StoreEditBuffer(int category, int voice);
    /// The edit buffer as a voice image of the category.
    std::optional<Bytes> GetVoiceParameterData(int category) const;
    bool SetEditBufferImage(int category, ByteView image);
    /// Without a `buffer` the voice memory uses one of its own.
    void SaveCompareBuffer(bool withBoard, Bytes* buffer = nullptr);
    void RestoreCompareBuffer(bool withBoard, const Bytes* buffer = nullptr);

    // SetVoice() and SetVoiceParam() store bytes above 7F as 7F, which is how they are sent.
    /// `image` must have the size of the target's voices. The name is made unique where the category asks.
    bool SetVoice(int sourceCategory, ByteView image, int category, int voice);
    /// Takes `count` voices out at `from` and puts them in before the voice that now stands at `to`.
    void MoveVoices(int category, int from, int to, int count);
    void InitVoice(int category, int voice);

    std::optional<VoiceParam> FindVoiceParam(int category, int voice, const MidiAddress& address);
    /// The same in two steps, for who looks up the same blocks in many voices of a category: where the block
    /// lies in each of its voices, then its views in one voice that has data.
    std::optional<VoiceLayout::Place> placeInCategory(int category, const MidiAddress& address) const;
    std::optional<VoiceParam> paramAt(int category, int voice, const VoiceLayout::Place& place);
    /// The same for reading: a voice that shares its image with others keeps sharing it.
    std::optional<ConstVoiceParam> storedParamAt(int category, int voice,
                                                 const VoiceLayout::Place& place) const;
    std::optional<ConstVoiceParam> FindVoiceParam(int category, int voice, const MidiAddress& address) const;
    /// The same in an image of the category's size that the memory does not hold, such as its initial voice.
    std::optional<ConstVoiceParam> FindImageParam(int category, ByteView image,
                                                  const MidiAddress& address) const;
    /// With `useDuplicates`, the first address of a duplicate pair finds the second.
    std::optional<ConstVoiceParam> FindVoiceParamEx(int category, int voice, const MidiAddress& address,
                                                    bool useDuplicates) const;
    /// Fills one instance of a block from the start of `source`. False, and no change, if that is too short.
    bool SetVoiceParam(int category, int voice, const MidiAddress& address, ByteView source);
    /// The same, telling whether the bytes differed. Nothing where SetVoiceParam() fails.
    std::optional<bool> SetVoiceParamChanged(int category, int voice, const MidiAddress& address,
                                             ByteView source);

    /// Stored characters as a text: up to a zero byte, and without the blanks that fill a name up.
    QString textOf(ByteView characters) const;
    QString GetVoiceName(int category, int voice) const;
    /// A character that cannot travel in a system exclusive message is stored as '?'.
    void SetVoiceName(int category, int voice, const QString& name);
    /// Never true in a category that lets voices share a name.
    bool IsDuplicateVoiceName(int category, const QString& name, int exceptVoice = -1) const;
    /// The name with the lowest number at its end that is still free.
    std::optional<QString> MakeUniqueVoiceName(int category, const QString& name, int nameLength) const;
    /// Renames the voice if its name is a duplicate.
    void MakeVoiceNameUnique(int category, int voice);

    /// In the parameter memory, copies the second block of every duplicate pair onto the first.
    void SyncDuplicateBlocks();
    /// The first address of the pair whose second this is; otherwise the address itself.
    PRM_ADDRESS MapDuplicateAddress(const PRM_ADDRESS& address) const;
    bool IsMemoryAddress(int category, const LIBHDRDATA& item) const;

    /// Replaces the file in one step.
    bool SavePresetVoices(const QString& path) const;
    /// All or nothing. Bytes above 7F are stored as 7F, as SetVoice() stores them.
    bool LoadPresetVoices(const QString& path);

private:
    /// The image that InitVoice() stores; empty unless the category is editable.
    using QVNMEM_INIT_INFO = Bytes;

    /// A stored voice. The voices that a category starts with share one image until one of them is written.
    class StoredVoice {
    public:
        explicit StoredVoice(std::shared_ptr<Bytes> image)
            : m_image(std::move(image))
        {
        }
        ByteView view() const { return *m_image; }
        std::size_t size() const { return m_image->size(); }
        /// The voice's own bytes, copied out of a shared image first.
        MutableByteView forWriting()
        {
            if (m_image.use_count() > 1)
                m_image = std::make_shared<Bytes>(*m_image);
            return *m_image;
        }

    private:
        std::shared_ptr<Bytes> m_image;
    };

    struct Category {
        QVNMEM_INFO info;
        std::vector<StoredVoice> voices;
        QVNMEM_INIT_INFO initialVoice;
    };

    void FillVoicesFromMemory();
    void BuildInitVoices();

    std::optional<VoiceLayout::Place> locate(int category, int voice, const MidiAddress& address) const;
    std::optional<VoiceLayout::Place> locateName(int category, int voice) const;
    const QVNMEM_INFO* editBufferCategory() const;
    void copyToEditBuffer(const QVNMEM_INFO& info, ByteView image, bool alsoCopies);
    Bytes editBufferImage(const QVNMEM_INFO& info) const;
    QString trimmedName(QString name) const;

    VoiceMemoryContext& m_map;
    std::vector<Category> m_categories;
    std::vector<QVNMEM_DUPLICATE_ADRS> m_duplicates;
    std::vector<PARAM_INFO> m_paramInfos;
    Bytes m_compareBuffer;
};
