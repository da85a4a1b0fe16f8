#pragma once

#include "model/midi/address.h"
#include "platform/system/small_bytes.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class Tokens;

inline constexpr int NoInitLink = -1;
inline constexpr int NoDisplayStyle = -1;

/// A range of addresses that belongs to a block. A byte in which the two repeat patterns differ numbers the
/// instances of the block: the parts of a multi, the keys of a drum voice.
struct BLKADRINFO {
    MidiAddress adrsLow;
    MidiAddress adrsHigh;
    MidiAddress repeatFirst;
    MidiAddress repeatLast;
    /// Bytes from one instance to the next in the block's memory.
    int stride = 0;

    /// Four addresses and a number. Throws TemplateError.
    static BLKADRINFO read(Tokens fields, int addressLength);

    bool holds(MidiAddress address) const;
    /// The address of the same parameter in the first instance.
    MidiAddress normalised(MidiAddress address) const;
    /// The address of the same parameter in the instance that `other` lies in.
    MidiAddress inInstanceOf(MidiAddress address, MidiAddress other) const;
    std::int64_t instanceCount() const;
    int GetInstanceIndex(MidiAddress address) const;
    /// The addresses of all instances of a parameter.
    std::vector<MidiAddress> instanceAddresses(MidiAddress normalised) const;
};

/// What init links can change about one instance of a parameter. The limits are stored data, not values.
struct ParamTraits {
    int assignStyle = 0;
    int dispStyle = NoDisplayStyle;
    QString name;
    SmallBytes minimum;
    SmallBytes maximum;

    bool operator==(const ParamTraits&) const = default;
};

struct BLKPRM {
    /// Of the first instance, as is the offset in the block's memory.
    MidiAddress address;
    int adrsInfoNo = 0;
    int offset = 0;
    int size = 0;
    int initLink = NoInitLink;
    int instanceCount = 0;
    /// What the template gives every instance.
    ParamTraits traits;
    /// The traits that init links made differ from `traits`, by instance in ascending order.
    std::vector<std::pair<int, ParamTraits>> changedTraits;

    const ParamTraits& traitsOf(int instance) const;
    void setTraits(int instance, ParamTraits instanceTraits);
};

/// A block of the instrument's memory. Every instance of every parameter lies inside its `memSize` bytes;
/// `lineCount` bytes counted from a parameter need not.
struct BLK {
    int memSize = 0;
    int midiType = 0;
    /// The MIDI type in which its parameter changes and dumps are sent.
    int sendMidiType = 0;
    /// The bytes of one instance, as a dump carries them.
    int lineCount = 0;
    std::vector<BLKADRINFO> adrsInfo;
    QString name;
    Bytes initMem;
    Bytes currentMem;
    Bytes refMem;
    /// 1 for each byte of the memory that belongs to a parameter.
    Bytes byteFlags;
    std::vector<BLKPRM> prms;
    /// MidiAddress::key() of a normalised address and the position in `prms`, sorted by key; of parameters
    /// at one address, the first counts.
    std::vector<std::pair<std::uint64_t, int>> prmPositions;

    /// The normalised address, if one of the ranges holds the address.
    std::optional<MidiAddress> TestBlockAddress(MidiAddress address) const;
    const BLKADRINFO& rangeOf(const BLKPRM& param) const { return adrsInfo[param.adrsInfoNo]; }
};

/// Where a lookup found one instance of a parameter. It leads into the live memory, until the map loads
/// again.
struct ParamPlace {
    BLK* block = nullptr;
    BLKPRM* param = nullptr;
    int instance = 0;

    /// The parameter's position in the block's list.
    int index() const { return static_cast<int>(param - block->prms.data()); }
    /// The position of the instance's bytes in the block's memory.
    int position() const { return param->offset + instance * block->rangeOf(*param).stride; }
    MutableByteView current() const
    {
        return MutableByteView(block->currentMem).subspan(position(), param->size);
    }
    MutableByteView initial() const
    {
        return MutableByteView(block->initMem).subspan(position(), param->size);
    }
    const ParamTraits& traits() const { return param->traitsOf(instance); }
};

/// Where a lookup found a block; as lasting as a ParamPlace.
struct BlockPlace {
    BLK* block = nullptr;
    MidiAddress normalised;

    /// The parameter at the address that was looked up.
    std::optional<ParamPlace> paramAt(MidiAddress address) const;
};

/// The description of one instance of a parameter, as it is at the moment of asking.
struct PRM_INFO : ParamTraits {
    int size = 0;
    int initLink = NoInitLink;
};
