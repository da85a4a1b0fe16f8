#pragma once

#include "platform/com/task_memory.h"
#include "platform/com/unknown.h"
#include "platform/system/bytes.h"

#include <array>
#include <bit>
#include <optional>

/// The identifiers of the host's interfaces, notifications and preferences differ only in their number.
constexpr GUID hostId(std::uint32_t number)
{
    return {0x48a70000 | number, 0x1d94, 0x4c0b, 0xb3, 0x5e, 0x71, 0x2a, 0xd8, 0x90, 0x6c, 0x4f};
}

namespace HostEventType {
inline constexpr std::uint32_t Empty = 1;
/// The seven channel messages follow as one bit each, in the order of their status bytes.
inline constexpr std::uint32_t NoteOff = 32;
inline constexpr std::uint32_t PitchBend = 2048;
inline constexpr std::uint32_t SystemExclusive = 0x10000;
/// The kinds whose record points to its data.
inline constexpr std::uint32_t WithAttachedData = 0x3F0000;
inline constexpr std::uint32_t Any = 0x3F0FFF;
} // namespace HostEventType

/// One MIDI message between host and editor.
///
/// System exclusive is pointed to and starts after the F0. On the way in, those bytes are task memory and
/// belong to whoever takes the record from the list; on the way out they are only lent for the call.
struct HOST_MIDI_EVENT {
    std::uint32_t type = 0;
    std::uint32_t reserved4[2] = {};
    std::uint32_t port = 0;
    std::uint32_t channel = 0;
    std::uint32_t reserved20 = 0;
    std::uint64_t sequence = 0;
    std::uint32_t count = 0;
    std::uint32_t reserved36 = 0;
    std::uint32_t length = 0;
    /// A channel message's data bytes, or the (unaligned) pointer.
    std::array<std::uint8_t, sizeof(void*)> data = {};
    std::uint8_t reserved52[20 - sizeof(void*)] = {};

    std::uint8_t* attachedData() const
    {
        return type & HostEventType::WithAttachedData ? std::bit_cast<std::uint8_t*>(data) : nullptr;
    }

    /// Points to `bytes`, which must outlive the record's use.
    static HOST_MIDI_EVENT systemExclusive(std::uint32_t port, ByteView bytes)
    {
        return {.type = HostEventType::SystemExclusive,
                .port = port,
                .count = 1,
                .length = static_cast<std::uint32_t>(bytes.size()),
                .data = std::bit_cast<decltype(data)>(bytes.data())};
    }

    /// Nothing unless `message` is a status of 80 to EF and at most four more bytes.
    static std::optional<HOST_MIDI_EVENT> fromChannelMessage(std::uint32_t port, ByteView message)
    {
        if (message.empty() || message.size() > 5 || message[0] < 0x80 || message[0] > 0xEF)
            return std::nullopt;
        HOST_MIDI_EVENT event{.type = HostEventType::NoteOff << ((message[0] >> 4) - 8),
                              .port = port,
                              .channel = message[0] & 0x0FU,
                              .count = 1};
        std::copy(message.begin() + 1, message.end(), event.data.begin());
        return event;
    }

    /// The status and its one or two data bytes; empty unless this is a channel message.
    Bytes channelMessage() const
    {
        if (!std::has_single_bit(type) || type < HostEventType::NoteOff || type > HostEventType::PitchBend)
            return {};
        const int kind = 0x80 + 0x10 * std::countr_zero(type / HostEventType::NoteOff);
        const auto status = static_cast<std::uint8_t>(kind | (channel & 0x0F));
        return kind == 0xC0 || kind == 0xD0 ? Bytes{status, data[0]} : Bytes{status, data[0], data[1]};
    }
};
static_assert(sizeof(HOST_MIDI_EVENT) == 64 && offsetof(HOST_MIDI_EVENT, port) == 12
              && offsetof(HOST_MIDI_EVENT, sequence) == 24 && offsetof(HOST_MIDI_EVENT, data) == 44);

/// What the host says about a batch of events.
struct HostBatchInfo {
    /// The flag of live MIDI, here and in the flags of IVDInitialise::Initialise.
    static constexpr std::uint32_t LiveMidi = 0x40;

    std::uint32_t reserved[6] = {};
    std::uint32_t flags = 0;
};

/// A batch of incoming events. Both calls answer S_OK when they filled the record, and leave the cookie 0
/// after the last.
class VARUK_EXPORT IVDEventList : public IUnknown {
public:
    static constexpr GUID Iid = hostId(0x10);

    /// Said before reading, by a reader with little room: the host keeps the other events for a later batch.
    virtual void LimitTo(std::uint32_t count) = 0;
    virtual HRESULT FirstEvent(const HostBatchInfo** info, HOST_MIDI_EVENT* event, std::uint32_t* cookie,
                               std::uint32_t typeMask) = 0;
    virtual HRESULT NextEvent(const HostBatchInfo** info, HOST_MIDI_EVENT* event, std::uint32_t* cookie,
                              std::uint32_t typeMask) = 0;
};

/// The host port object: takes outgoing events, from any thread and without waiting for the wire.
class VARUK_EXPORT IVDEventOutput : public IUnknown {
public:
    static constexpr GUID Iid = hostId(0x11);

    virtual HRESULT PutEvents(const HOST_MIDI_EVENT* events, std::uint32_t count) = 0;
};

struct HostPortEntry {
    /// Never 0.
    std::uint32_t number;
    GUID id;
    OLECHAR* name;
};

/// The array and every name are task memory, which the caller frees.
struct HostPortList {
    std::uint32_t count = 0;
    HostPortEntry* entries = nullptr;
};

class VARUK_EXPORT IVDPortList : public IUnknown {
public:
    static constexpr GUID Iid = hostId(0x12);

    virtual HRESULT GetPorts(bool output, HostPortList* list) = 0;
};

enum class PortOperation { Disconnect = 0, Connect = 1, Change = 3 };

class VARUK_EXPORT IVDPortConnection : public IUnknown {
public:
    static constexpr GUID Iid = hostId(0x13);

    /// `slot` is the index of the plug-in's port pair less 1; the direction is the port's own. The suffix
    /// may be null and stays the caller's.
    virtual HRESULT ConnectPort(PortOperation operation, const GUID* portId, const OLECHAR* nameSuffix,
                                const GUID* classId, IUnknown* plugIn, int slot) = 0;
};
