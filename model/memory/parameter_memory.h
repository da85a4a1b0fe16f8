#pragma once

#include "model/memory/block_index.h"
#include "model/memory/init_links.h"
#include "model/memory/map_settings.h"
#include "model/memory/memory_context.h"
#include "model/memory/part_flags.h"
#include "model/templates/string_array.h"

/// What a store does besides storing: `{.applyInitLink = true, .transmit = true}` for an edit by the user.
struct StoreOptions {
    bool applyInitLink = false;
    bool transmit = false;
    /// The front panel is not told of the transmission, usually because the edit came from it. The map
    /// tells it, once the memory has done its part.
    bool quiet = false;
};

struct StoreResult {
    bool stored = false;
    /// The front panel is to be told of the store, with the stored data as one number.
    bool told = false;
    int value = 0;
    /// The data as they were stored and sent, by which the store applied the link.
    Bytes data;
    int initLink = NoInitLink;

    explicit operator bool() const { return stored; }
};

/// The parameter memory of a memory map, which owns it: the mirror of the multi, or of the voice being
/// edited. It has no lock. Whatever stores through it marks the address as changed; whoever writes through a
/// ParamPlace does that by hand.
class CEditorBlk {
public:
    explicit CEditorBlk(MemoryContext& owner);

    /// After the owner's message formats.
    bool Load(const QString& templatePath);
    void Clear();

    const MapSettings& settings() const { return m_settings; }
    char GetNameTerminator() const { return m_settings.voiceNames.terminator; }
    /// Null if there is no such rule.
    const ASSIGN_RULE_DATA* GetAssignRule(int index) const;
    int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }
    const std::vector<BLK>& blocks() const { return m_blocks; }
    /// For each block the names that the template gives its parameters; only with the edit mode on.
    const std::vector<CStrArray>& parameterNames() const { return m_parameterNames; }

    // Lookups take constant time. While a plug-in board is selected its blocks stand in for those of the
    // same name, except in FindBlockOfAddress() and FindSameBlock().
    std::optional<BlockPlace> FindBlock(const PRM_ADDRESS& address) const;
    std::optional<BlockPlace> FindBlockOfAddress(const PRM_ADDRESS& address) const;
    std::optional<ParamPlace> FindParam(const PRM_ADDRESS& address) const;
    /// The parameter's position in its block's list.
    std::optional<int> FindParamIndex(const PRM_ADDRESS& address) const;
    /// The first block of the same MIDI type, sizes and name, or null.
    const BLK* FindSameBlock(const BLK& other) const;
    bool IsValidAddress(const PRM_ADDRESS& address) const;
    std::optional<PRM_INFO> GetParamInfo(const PRM_ADDRESS& address) const;
    /// Of the parameter `n` places on in the block's list, in the same instance.
    std::optional<MidiAddress> GetParamAddressAt(const PRM_ADDRESS& address, int n) const;
    /// Counts through the parameters of the first instance, then of the second, and so on.
    std::optional<MidiAddress> GetParamAddressByIndex(int block, int n) const;

    // A parameter's bytes; empty if there is no such parameter. Views show the live memory.
    ByteView GetParamData(const PRM_ADDRESS& address) const;
    Bytes GetParamBytes(const PRM_ADDRESS& address) const;
    ByteView GetParamInitDataPtr(const PRM_ADDRESS& address) const;
    /// As many bytes as the parameter has, from `offset` bytes further on; empty outside the block.
    Bytes ReadParamBytes(const PRM_ADDRESS& address, int offset) const;

    /// Stores a received dump, bytes above 7F as 7F: a whole block, or the one instance of it that the
    /// address names. False, with nothing stored, if there is no such block or the data are shorter than
    /// that.
    bool SetBlockData(const PRM_ADDRESS& address, ByteView data);
    /// Marks every instance of every parameter of the block.
    void markChanged(const BLK& block) const;

    /// ApplyInitLink() for every source, with its current data.
    void InitMemory();

    PartFlags& parts() { return m_parts; }
    const PartFlags& parts() const { return m_parts; }
    /// Sends the part's silencing parameter as zeros, or as it is stored.
    void SendPartMute(int part, bool mute) const;

private:
    // The steps of an edit, for the map alone, which makes the edit whole (CPrmCtrl::editData()) and stores
    // what the special-parameter rules switch off without sending it.
    friend class CPrmCtrl;

    /// Stores nothing if `data` is shorter than the parameter. Stores, and sends, bytes above 7F as 7F.
    StoreResult SetParamData(const PRM_ADDRESS& address, ByteView data, StoreOptions options);

    // Init links. The first two are false if `link` is NoInitLink.
    /// Gives the targets their new traits, values and initial values, and sends the values if the template
    /// says so.
    bool ApplyInitLinkAndSend(const PRM_ADDRESS& source, ByteView data, int link);
    /// Gives the targets their new traits and, in the multi map, initial values; their current values stay.
    bool ApplyInitLink(const PRM_ADDRESS& source, ByteView data, int link);
    /// False if there is no such target.
    bool ApplyInitItem(const PRM_ADDRESS& target, const INITDATAITEM& item, bool transmit);

    void markChanged(const BLK& block, int firstByte, int byteCount) const;
    void ReplaceParam(const ParamPlace& target, MidiAddress address, const ParamTraits& wanted);

    MemoryContext& m_owner;
    MapSettings m_settings;
    /// Looking a place up changes nothing, yet the place may be written through.
    mutable std::vector<BLK> m_blocks;
    BlockIndex m_index;
    std::vector<CStrArray> m_parameterNames;
    PartFlags m_parts;
    CinitLink m_initLinks;
};
