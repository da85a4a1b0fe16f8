#pragma once

#include "model/boards/plugin_boards.h"
#include "model/bulk/bulk_types.h"
#include "model/map/change_listeners.h"
#include "model/map/changed_addresses.h"
#include "model/memory/parameter_memory.h"
#include "model/midi/message_builder.h"
#include "model/rules/block_copy_rules.h"
#include "model/rules/copy_rules.h"
#include "model/rules/special_parameters.h"
#include "model/voices/block_address_lists.h"
#include "model/voices/library_headers.h"
#include "model/voices/voice_memory.h"

#include <memory>

class CBulk;
class MidiOutput;
struct BULKOUTITEM;

enum class MapMode : int { Multi = 0, Voice = 1 };

/// The installation's folder of the multi template, the bank list and the preset voices; no final slash.
QString instrumentFolder();
/// The preset voices that an installation may bring along.
QString installedPresetFile();
/// The preset voices that were received from the instrument, which are kept for the user.
QString receivedPresetFile();

/// How the host has set up the front panel. The service writes it and the front panel reads it.
struct SurfacePorts {
    bool routed = false;
    bool remoteMode = false;
};

struct BlockUpdateInfo {
    static constexpr std::uint8_t Alerted = 0x01;

    /// How many addresses CEditorBlk::GetParamAddressByIndex() counts through.
    int paramCount = 0;
    std::uint8_t kind = 0;
    /// For each byte of the block: Alerted if it belongs to a parameter.
    ByteView flags;
};

/// The stored voice that an edit buffer stands for.
struct EditBufferSource : EditBufferVoice {
    enum class Origin {
        Unknown = -1, ///< all numbers are 0
        Exact = 0,
        ByKind = 1 ///< only the kind is known: voice 0 of the first bank of that kind
    };

    Origin origin = Origin::Unknown;
};

/// Where an edit comes from. Every edit stores and sends the data, marks the address as changed, applies the
/// parameter's init link (the targets' traits, values and initial values) and runs the special-parameter
/// rules; the origin decides the rest.
enum class EditOrigin {
    /// A value through the memory service: the front panel is told, before the rules run; after them the link
    /// is applied once more, quietly, with the data that were stored, to the memory as the link and the rules
    /// left it (the byte before the source may choose the link's case); and a part whose voice is chosen
    /// takes over that voice's parameters.
    Service,
    /// A bit of a switch parameter, which selects no voice: as Service, without the parameter copy.
    PartSwitch,
    /// The front panel, which is not told of its own edit.
    FrontPanel,
    /// The front panel chose a part's voice: as FrontPanel, and the part takes over the voice's parameters.
    FrontPanelVoice,
};

/// A memory map: the model of one kind of instrument memory, built from one template. CSynthMemory owns two,
/// the multi map and the voice map.
///
/// It has no lock: callers take turns. Only NotifyParamChanged() and GetChangedParam() are safe from any
/// thread. "Data" are a parameter's bytes as stored and sent, a "value" is what its assign style makes of
/// them; both have the parameter's size and are big-endian.
class CPrmCtrl {
public:
    /// `alert`, if any, outlives the map.
    explicit CPrmCtrl(ChangeAlert* alert = nullptr);
    ~CPrmCtrl();

    /// Starts from an empty map and Reset(). Output slots, surface and partner maps stay connected.
    bool Load(MapMode mode);
    /// The template that Load() reads, and its folder with a final slash.
    static QString templatePathOf(MapMode mode);
    static QString editorFolderOf(MapMode mode);
    /// Clears the mode, the template path, midiContext() (with the device number), surfacePorts() and the
    /// flags.
    void Reset();

    bool IsMultiMap() const { return m_mode == MapMode::Multi; }
    const QString& templatePath() const { return m_templatePath; }
    /// Tells the loads of all maps apart: it is new with every Load(), and 0 before the first. What is read
    /// from the template may be kept as long as it stays the same.
    std::uint64_t loadNumber() const { return m_loadNumber; }
    /// The template's folder, with a final slash.
    const QString& editorFolder() const { return m_editorFolder; }

    /// Where the multi map finds the voices that parts copy from. Null on the voice map.
    CPrmCtrl* voiceMap() const { return m_voiceMap; }
    void setVoiceMap(CPrmCtrl* map) { m_voiceMap = map; }
    /// The map whose display styles serve when this one's give no text; at first this map itself.
    const CPrmCtrl& styleMap() const { return *m_styleMap; }
    void setStyleMap(const CPrmCtrl& map) { m_styleMap = &map; }

    const CMidiFormat& formats() const { return m_formats; }
    CEditorBlk& memory() { return m_memory; }
    const CEditorBlk& memory() const { return m_memory; }
    CPlugInBoardBlk& plugInBoards() { return m_boards; }
    const CPlugInBoardBlk& plugInBoards() const { return m_boards; }
    const CDispStyle& displayStyles() const { return m_displayStyles; }
    const CCopyBlkInfo& blockCopyRules() const { return m_blockCopyRules; }
    const CCopyPrmInfo& copyRules() const { return m_copyRules; }
    CQvnMem& voiceMemory() { return m_voices; }
    const CQvnMem& voiceMemory() const { return m_voices; }
    const CHdr& headerTemplates() const { return m_headerTemplates; }
    const CBlkAdrs& blockAddressLists() const { return m_blockAddressLists; }
    CBulk& bulk() { return *m_bulk; }
    const CBulk& bulk() const { return *m_bulk; }

    MIDI_TYPE GetMidiType(int type) const { return m_formats.GetMidiType(type); }
    const MIDI_FRMT* GetMidiFormat(int index) const { return m_formats.GetFormat(index); }
    /// What is sent for a voice of that kind, or null.
    const BULKOUTITEM* GetBulkOutItem(int kind) const;

    // Parameters: as in CEditorBlk, unless a comment says more. Of these only the edit stores a parameter's
    // value; SetBlockData() stores a received dump.

    /// After armCopySend(), also runs ApplyPrmCopy() for the address.
    ByteView GetParamData(const PRM_ADDRESS& address);
    bool SetBlockData(const PRM_ADDRESS& address, ByteView data);
    bool IsValidAddress(const PRM_ADDRESS& address) const;
    Bytes GetParamBytes(const PRM_ADDRESS& address) const;
    Bytes ReadParamBytes(const PRM_ADDRESS& address, int offset) const;
    ByteView GetParamInitDataPtr(const PRM_ADDRESS& address) const;
    std::optional<PRM_INFO> GetParamInfo(const PRM_ADDRESS& address) const;
    std::optional<MidiAddress> GetParamAddressAt(const PRM_ADDRESS& address, int n) const;
    /// Gives the targets of the source's init link the traits, and in the multi map the initial values, that
    /// its current data choose. It stores and sends no value, so it is no edit: the front panel does it
    /// whenever it reads a source, and a voice load for the sources of its equalizers.
    void reapplyInitLink(const PRM_ADDRESS& source);
    /// reapplyInitLink() for every source.
    void InitMemory();

    /// GetParamData() through DataToValue(), as a number.
    std::optional<int> currentValue(const PRM_ADDRESS& address);
    /// An edit made whole, the one way in for every edit, in this order: stores the data, marks the address
    /// as changed, sends them, applies the init link, tells the front panel if the origin says so, runs the
    /// special-parameter rules, applies the link once more without sending if the origin says so, and then
    /// runs the parameter copy if the origin says so. False, with no rule run, if nothing was stored.
    bool editData(const PRM_ADDRESS& address, ByteView data, EditOrigin origin);
    /// editData() of the number's data, as its assign style makes them.
    bool edit(const PRM_ADDRESS& address, int value, EditOrigin origin);

    // All 0 for a block or an offset that does not exist.
    int GetBlockParamCount(int block) const;
    std::uint8_t GetBlockByteFlag(int block, int offset) const;
    BlockUpdateInfo GetBlockUpdateInfo(int block) const;

    // Styles. Nothing if there is no such parameter, the bytes are too few, or its style has no answer.

    std::optional<Bytes> DataToValue(const PRM_ADDRESS& address, ByteView data) const;
    std::optional<Bytes> ValueToData(const PRM_ADDRESS& address, ByteView value) const;
    /// The limits as values, from the limits in PRM_INFO.
    std::optional<Bytes> GetMinValue(const PRM_ADDRESS& address, ByteView minimum) const;
    std::optional<Bytes> GetMaxValue(const PRM_ADDRESS& address, ByteView maximum) const;
    std::optional<QString> ValueToText(const PRM_ADDRESS& address, ByteView value) const;
    /// From this map's own tables, counted from 0; empty if there is no such text.
    QString GetStyleTableText(int table, int value) const;
    int GetDispStyleCount() const { return m_displayStyles.styleCount(); }
    int GetAsgnStyleCount() const { return m_assignStyles.styleCount(); }

    // Voices: as in CQvnMem, whose categories are the banks.

    int GetBankCount() const { return m_voices.GetBankCount(); }
    const QVNMEM_INFO* GetCategory(int bank) const { return m_voices.GetCategory(bank); }
    std::optional<BankRecord> GetBankRecord(int bank) const { return m_voices.GetBankInfo(bank); }
    ByteView GetVoiceData(int bank, int voice) const { return m_voices.GetVoiceData(bank, voice); }
    ByteView GetInitVoiceData(int bank) const { return m_voices.GetInitVoiceData(bank); }
    bool LoadToEditBuffer(int bank, int voice, bool alsoCopies = false);
    bool StoreEditBuffer(int bank, int voice) { return m_voices.StoreEditBuffer(bank, voice); }
    bool SetVoice(int sourceBank, ByteView image, int bank, int voice);
    void SetVoiceName(int bank, int voice, const QString& name) { m_voices.SetVoiceName(bank, voice, name); }
    void MoveVoices(int bank, int from, int to, int count) { m_voices.MoveVoices(bank, from, to, count); }
    /// Always true.
    bool InitVoice(int bank, int voice);
    EditBufferSource GetEditBufferVoice() const;

    /// The value of a header item; a text item has none. The header template is the bank's kind.
    std::optional<Bytes> GetVoiceHeaderData(int headerTemplate, int bank, int item, int voice) const;
    QString GetVoiceItemText(int headerTemplate, int bank, int item, int voice) const;
    /// Number, category and name, each followed by a blank. Nothing if the bank has no such voice.
    std::optional<QString> voiceText(int bank, int voice) const;

    /// Keeps the preset voices for the user. Afterwards the map has preset data, even if they could not be
    /// kept.
    bool SavePresets();
    /// The user's own, else those of the installation.
    bool LoadPresets();
    /// The preset banks hold the instrument's voices, from the file or from a request.
    bool hasPresetData() const { return m_hasPresetData; }
    /// True if the preset voices in the banks are also in a file, so that the next start will have them.
    bool arePresetsKept() const { return m_presetsKept; }

    // Changed addresses: those of parameters, and those of "model/map/switch_addresses.h".

    void NotifyParamChanged(MidiAddress address);
    std::optional<MidiAddress> GetChangedParam();

    // Part switches. Parts count from 0.

    bool IsPartMute(int part) const { return m_memory.parts().IsPartMute(part); }
    bool IsPartSolo(int part) const { return m_memory.parts().IsPartSolo(part); }
    void SetPartMute(int part, bool on, bool send);
    void SetPartSolo(int part, bool on, bool send);
    /// These two send nothing to the instrument.
    void SetAllPartsMute(bool on);
    void SetAllPartsSolo(bool on);
    void SendAllPartsMute();
    /// Clears all mutes and solos, on the front panel and in the instrument too.
    void RefreshPartSwitches();
    bool GetPartInsertSw(int part);
    /// The instrument has insertion effects for eight parts: a ninth stays off.
    void SetPartInsertSw(int part, bool on);
    bool GetPartRcvSw(int part, int number);
    void SetPartRcvSw(int part, int number, bool on);

    // The parameter copy: a part takes over parameters of the voice that it selects.

    /// The next GetParamData() of a part's program sends the part's copied parameters as they are, and
    /// copies nothing.
    void armCopySend() { m_copySendArmed = true; }
    /// Moves each part whose bank is no copy bank to the first voice of the first copy bank, sends that
    /// choice and copies the voice's parameters. True if any was moved.
    bool CheckPartBanks();

    // Plug-in boards.

    void InitPluginBoardData();
    /// When `check` goes from set to clear, the board's blocks first take the contents of the map's.
    void SelectPluginBoard(int board, bool check);
    void setPluginBoardCheck(bool check) { m_boardCheck = check; }

    // Ports and the front panel. Nothing here is owned.

    MidiContext& midiContext() { return m_midiContext; }
    const MidiContext& midiContext() const { return m_midiContext; }
    SurfacePorts& surfacePorts() { return m_surfacePorts; }
    const SurfacePorts& surfacePorts() const { return m_surfacePorts; }
    void SetMidiOut(MidiOutput* output, MidiSlot slot);
    /// Null while output is suppressed.
    MidiOutput* GetMidiOut(MidiSlot slot) const;
    void SetMidiSuppressed(bool suppressed) { m_midiSuppressed = suppressed; }
    /// Only the multi map tells it anything.
    void setSurface(SurfaceObserver* surface) { m_surface = surface; }
    /// Outlives the map. Only a load of the multi map calls it, once the rest has been read.
    void setSurfaceStarter(SurfaceStarter* starter) { m_surfaceStarter = starter; }
    void NotifyRemoteParam(const PRM_ADDRESS& parameter, int value) const;
    void refreshSurface() const;
    /// What CMidiCtrl uses of the map.
    const MessageContext& messageContext() const { return m_context; }

private:
    struct BankSelect {
        std::uint8_t msb;
        std::uint8_t lsb;
    };
    using Conversion = std::optional<Bytes> (CAsgnStyle::*)(int, ByteView) const;

    void clearComponents();
    bool ReadTemplate();

    // The steps of an edit, which editData() takes in their order. The parameter copy, the special-parameter
    // rules and a bank's normalising use some of them, and are no edit.

    /// Stores through CEditorBlk, tells the front panel if the result says so, then runs the
    /// special-parameter rules.
    StoreResult SetParamData(const PRM_ADDRESS& address, ByteView data, StoreOptions options);
    /// Gives the link's targets the traits, and in the multi map the initial values, that `data` choose;
    /// their values stay.
    bool ApplyInitLink(const PRM_ADDRESS& source, ByteView data, int link);
    /// The edit of a part switch: editData() of the number with EditOrigin::PartSwitch.
    bool storeValue(const PRM_ADDRESS& address, int value);
    /// False unless the address is a part's program and its bank a copy bank. The copied parameters are
    /// stored and marked, not sent: the instrument copies them itself when the part chooses its voice.
    bool ApplyPrmCopy(const PRM_ADDRESS& address, ByteView data);
    void CopyVoiceParam(int bank, int program, const CopyPair& pair);
    /// Moves a part whose bank is no copy bank to the first voice of the first copy bank. True if it did.
    bool NormalisePartBank(const PRM_ADDRESS& trigger);

    std::optional<Bytes> convert(Conversion conversion, const PRM_ADDRESS& address, ByteView bytes) const;
    std::optional<BankSelect> bankSelectOf(int part) const;
    void sendCurrentData(const PRM_ADDRESS& parameter) const;
    SurfaceObserver* surface() const { return IsMultiMap() ? m_surface : nullptr; }

    MapMode m_mode = MapMode::Multi;
    QString m_templatePath;
    std::uint64_t m_loadNumber = 0;
    QString m_editorFolder;
    CPrmCtrl* m_voiceMap = nullptr;
    const CPrmCtrl* m_styleMap = this;

    /// The map as its parts see it.
    class MapContext final : public MemoryContext, public MessageContext, public VoiceMemoryContext {
    public:
        explicit MapContext(CPrmCtrl& map)
            : m_map(map)
        {
        }
        const CMidiFormat& formats() const override { return m_map.formats(); }
        const ASSIGN_RULE_DATA* assignRule(int index) const override
        {
            return m_map.m_memory.GetAssignRule(index);
        }
        MidiOutput* output(MidiSlot slot) const override { return m_map.GetMidiOut(slot); }
        const MidiContext& midiContext() const override { return m_map.midiContext(); }
        const CPlugInBoardBlk& plugInBoards() const override { return m_map.plugInBoards(); }
        bool isMultiMap() const override { return m_map.IsMultiMap(); }
        void markChanged(MidiAddress address) override { m_map.NotifyParamChanged(address); }
        void sendParam(int type, MidiAddress address, ByteView data) override;
        CEditorBlk& memory() override { return m_map.m_memory; }
        const CEditorBlk& memory() const override { return m_map.m_memory; }
        CPlugInBoardBlk& boards() override { return m_map.m_boards; }
        void selectBoard(int board, bool check) override { m_map.SelectPluginBoard(board, check); }
        int editBufferBank() const override { return m_map.GetEditBufferVoice().bank; }

    private:
        CPrmCtrl& m_map;
    };

    CMidiFormat m_formats;
    MapContext m_context{*this};
    CEditorBlk m_memory{m_context};
    CPlugInBoardBlk m_boards;
    CDispStyle m_displayStyles;
    CAsgnStyle m_assignStyles;
    CCopyBlkInfo m_blockCopyRules;
    CCopyPrmInfo m_copyRules;
    CSpecialPrmInfo m_specialRules;
    CHdr m_headerTemplates;
    CBlkAdrs m_blockAddressLists;
    CQvnMem m_voices{m_context};
    const std::unique_ptr<CBulk> m_bulk;
    bool m_hasPresetData = false;
    bool m_presetsKept = false;

    ChangedAddresses m_changed;
    ChangeAlert* const m_alert;
    bool m_copySendArmed = false;
    bool m_boardCheck = false;

    MidiContext m_midiContext;
    SurfacePorts m_surfacePorts;
    std::array<MidiOutput*, 2> m_outputs{};
    bool m_midiSuppressed = false;
    SurfaceObserver* m_surface = nullptr;
    SurfaceStarter* m_surfaceStarter = nullptr;
};
