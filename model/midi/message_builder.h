#pragma once

#include "model/midi/message_formats.h"

class CPrmCtrl;
class MidiOutput;
struct ASSIGN_RULE_DATA;

/// The output slots of a memory map.
enum class MidiSlot : unsigned { Instrument = 0, ControlSurface = 1 };

/// The values of a memory map that formats and assign rules write into messages.
struct MidiContext {
    std::uint8_t deviceNumber = 0;
    std::uint8_t channel = 0;
    std::uint8_t spare1 = 0;
    std::uint8_t spare2 = 0;
    std::uint8_t part = 0;
};

/// A higher byte would end a system exclusive message and begin another: it goes out as this one.
inline constexpr std::uint8_t LargestDataByte = 0x7F;

/// The byte that brings the sum of `bytes` to 0 in its low seven bits.
std::uint8_t CalcCheckSum(ByteView bytes);

/// Copies as many bytes as both have, and each of them as a message would carry it. A memory that takes
/// bytes from outside this way holds what the instrument receives of them. The two may overlap.
void copyAsSent(ByteView source, MutableByteView target);
/// True if copyAsSent() would change none of the target's bytes.
bool holdsAsSent(ByteView target, ByteView source);

/// What CMidiCtrl uses of a memory map: its formats and assign rules, its output slots, and the values that
/// its messages carry. The map outlives it.
class MessageContext {
public:
    virtual const CMidiFormat& formats() const = 0;
    /// Null if there is no such rule.
    virtual const ASSIGN_RULE_DATA* assignRule(int index) const = 0;
    /// Null while output is suppressed.
    virtual MidiOutput* output(MidiSlot slot) const = 0;
    virtual const MidiContext& midiContext() const = 0;

protected:
    ~MessageContext() = default;
};

/// Builds messages in a memory map's formats and sends them to one of its output slots. Made on the stack for
/// a message or a few: it keeps the device number that the map had then. What cannot be built is not sent.
class CMidiCtrl {
public:
    static constexpr int NoAssignRule = -1;

    explicit CMidiCtrl(const MessageContext& map, MidiSlot slot = MidiSlot::Instrument);
    /// CMidiCtrl(map.messageContext(), slot).
    explicit CMidiCtrl(const CPrmCtrl& map, MidiSlot slot = MidiSlot::Instrument);

    void SendParam(int type, MidiAddress address, ByteView data, int rule = NoAssignRule);
    void SendRequest(int type, MidiAddress address, ByteView data = {});
    void SendIdentityRequest(std::uint8_t device);
    void SendChannelMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void Send(ByteView message);

    /// Holds the next message back for TakeCollected(), which is empty if there was none.
    void StartCollect();
    Bytes TakeCollected();

    /// Empty if the type has no bulk-dump format.
    Bytes BuildBulk(int type, MidiAddress address, ByteView data) const;
    /// Empty, and 0, if there is no such format.
    Bytes BuildMessage(int format, MidiAddress address, ByteView data) const;
    int GetMessageLength(int format, int dataLength) const;
    void ApplyAssignRule(MutableByteView message, int templateLength, int rule) const;

private:
    void sendChannelParam(const MIDI_FRMT& format, MidiAddress address, ByteView data);
    std::uint8_t patched(std::uint8_t byte, const MIDI_FRMT& format) const;

    const MessageContext& m_map;
    MidiContext m_context;
    MidiSlot m_slot;
    bool m_collecting = false;
    Bytes m_collected;
};
