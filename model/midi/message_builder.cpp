/*
 * Builds MIDI messages from the formats of a map and sends them to the output of one slot, or
 * keeps one for the caller. A parameter, request or dump type selects a format number;
 * BuildMessage() lays the address and data into that format's template, and Send() passes the
 * result on. Channel messages skip the template layout and are put together from status, address
 * and data. Device number, channel and part come from the map's shared context at the time of
 * building.
 */
#include "model/midi/message_builder.h"

#include "model/map/memory_map.h"
#include "platform/transport/midi_output.h"

#include <cstring>
#include <numeric>
#include <utility>

namespace {

constexpr std::uint8_t StartOfExclusive = 0xF0;
constexpr std::uint8_t EndOfExclusive = 0xF7;

std::uint8_t asSent(std::uint8_t byte)
{
    // Larger bytes are limited, not masked: 80 becomes 7F, where masking would give 0.
    return std::min(byte, LargestDataByte);
}

} // namespace

std::uint8_t CalcCheckSum(ByteView bytes)
{
    // Chosen so that the sum of the bytes and the checksum has its low seven bits at zero. For 10,
    // 20 and 60 (hex) the sum is 90 and the checksum 70, together 100.
    return (0U - std::accumulate(bytes.begin(), bytes.end(), 0U)) & LargestDataByte;
}

void copyAsSent(ByteView source, MutableByteView target)
{
    const std::size_t size = std::min(source.size(), target.size());
    // An empty view may hold a null pointer, which must not reach memmove().
    if (size == 0)
        return;
    // The views may overlap, so the bytes are moved first and limited afterwards in the target. A
    // longer target keeps its remaining bytes.
    std::memmove(target.data(), source.data(), size);
    std::ranges::transform(target.first(size), target.begin(), asSent);
}

bool holdsAsSent(ByteView target, ByteView source)
{
    const std::size_t size = std::min(source.size(), target.size());
    // Only the source is limited before comparing, and only the common length counts; if either
    // view is empty, the answer is true.
    return std::ranges::equal(source.first(size), target.first(size), {}, asSent);
}

CMidiCtrl::CMidiCtrl(const MessageContext& map, MidiSlot slot)
    : m_map(map)
    , m_context(map.midiContext())
    , m_slot(slot)
{
}

CMidiCtrl::CMidiCtrl(const CPrmCtrl& map, MidiSlot slot)
    : CMidiCtrl(map.messageContext(), slot)
{
}

void CMidiCtrl::SendParam(int type, MidiAddress address, ByteView data, int rule)
{
    const int formatNumber = m_map.formats().GetMidiType(type).parameterFormat;
    const MIDI_FRMT* format = m_map.formats().GetFormat(formatNumber);
    if (!format)
        return;

    switch (format->midi_type) {
    case MessageKind::SystemExclusive: Send(BuildMessage(formatNumber, address, data)); break;
    case MessageKind::PatchedSystemExclusive: {
        Bytes message = BuildMessage(formatNumber, address, data);
        // The rule's offsets count from the end of the template, so its length is passed along
        // with the finished message.
        ApplyAssignRule(message, static_cast<int>(format->templateBytes.size()), rule);
        Send(message);
        break;
    }
    case MessageKind::Channel:
    case MessageKind::OtherChannel:
    case MessageKind::TwoByteChannel: sendChannelParam(*format, address, data); break;
    }
}

void CMidiCtrl::sendChannelParam(const MIDI_FRMT& format, MidiAddress address, ByteView data)
{
    // The status byte comes from the template or, where the address holds it, from the address.
    // Status B0 with address 07 and data 64 sends B0 07 64, as does the two-byte address B0 07
    // with data 64. Combinations that match no branch send nothing.
    const Bytes& status = format.templateBytes;
    if (format.midi_type == MessageKind::TwoByteChannel) {
        // If the format has an address, a data byte above 7F gives way to the first address byte.
        if (!status.empty() && !data.empty())
            SendChannelMessage(status[0],
                               format.adrsLen == 0 || data[0] <= LargestDataByte ? data[0] : address[0], 0);
    } else if (data.size() == 2 && !address.empty()) {
        SendChannelMessage(address[0], data[0], data[1]);
    } else if (data.size() == 1 && format.adrsLen == 1 && !status.empty()) {
        SendChannelMessage(status[0], address[0], data[0]);
    } else if (data.size() == 1 && format.adrsLen == 2) {
        SendChannelMessage(address[0], address[1], data[0]);
    }
}

void CMidiCtrl::SendRequest(int type, MidiAddress address, ByteView data)
{
    Send(BuildMessage(m_map.formats().GetMidiType(type).requestFormat, address, data));
}

void CMidiCtrl::SendIdentityRequest(std::uint8_t device)
{
    constexpr std::uint8_t NonRealTime = 0x7E;
    constexpr std::uint8_t GeneralInformation = 0x06;
    constexpr std::uint8_t IdentityRequest = 0x01;
    Send(std::array{StartOfExclusive, NonRealTime, device, GeneralInformation, IdentityRequest,
                    EndOfExclusive});
}

void CMidiCtrl::SendChannelMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    // The channel is added by OR, so the status should come with its low four bits clear: B0 on
    // channel 2 becomes B2, but B1 would become B3.
    status |= m_context.channel & 0x0F;
    Send(std::array{status, data1, data2});
}

void CMidiCtrl::Send(ByteView message)
{
    // An empty message means that none could be built. It is dropped before the collecting flag is
    // looked at, so it does not use up a pending collection.
    if (message.empty())
        return;
    // Only one message is diverted: the flag falls with it, and the next goes to the output again.
    if (std::exchange(m_collecting, false))
        m_collected = toBytes(message);
    else if (MidiOutput* output = m_map.output(m_slot))
        output->send(message);
}

void CMidiCtrl::StartCollect()
{
    m_collecting = true;
}

Bytes CMidiCtrl::TakeCollected()
{
    // Taking empties the store, so a second call returns nothing until another message is
    // collected.
    return std::exchange(m_collected, {});
}

Bytes CMidiCtrl::BuildBulk(int type, MidiAddress address, ByteView data) const
{
    return BuildMessage(m_map.formats().GetMidiType(type).dumpFormat, address, data);
}

int CMidiCtrl::GetMessageLength(int formatNumber, int dataLength) const
{
    const MIDI_FRMT* format = m_map.formats().GetFormat(formatNumber);
    if (!format || !format->positionsFit())
        return 0;
    // The extra bytes are the end byte and, if the format has one, the checksum. Data starting at
    // 7 with 3 bytes and a checksum make 12: data at 7 to 9, checksum at 10, end at 11.
    return format->dataStart() + dataLength + (format->hasChecksum() ? 2 : 1);
}

Bytes CMidiCtrl::BuildMessage(int formatNumber, MidiAddress address, ByteView data) const
{
    const int dataLength = static_cast<int>(data.size());
    const int length = GetMessageLength(formatNumber, dataLength);
    if (length == 0)
        return {};
    // The format exists here, because a missing one would have given length 0 above.
    const MIDI_FRMT& format = *m_map.formats().GetFormat(formatNumber);

    Bytes message = format.templateBytes;
    message.resize(length);
    const MutableByteView bytes(message);
    if (format.device_num_pos != MIDI_FRMT::Absent)
        bytes[format.device_num_pos] |= m_context.deviceNumber;
    // Counts the data alone, without address, checksum or end byte.
    if (format.hasByteCount())
        IntToBigEndian(dataLength, bytes.subspan(format.byte_count_pos, 2));
    // An address of another length is cut or filled with zeros, so the copy writes exactly the
    // bytes that the format reserves.
    address = address.resized(format.adrsLen);
    std::ranges::copy(address.bytes(), bytes.begin() + format.adrs_pos);
    // What the memory takes from outside is already as it is sent. This is for what it holds from elsewhere,
    // such as a template's initial values, and for bytes that are sent without being kept.
    std::ranges::transform(data, bytes.begin() + format.dataStart(), asSent);

    const int end = format.dataStart() + dataLength;
    // Done after the data are copied, since the patched byte may lie among them, and before the
    // checksum, which has to cover it.
    if (format.data_pos > 0 && format.data_pos < end)
        bytes[format.data_pos] = patched(bytes[format.data_pos], format);
    // The start is held to the end of the data, so that a later start yields an empty range
    // instead of an invalid one.
    if (format.hasChecksum())
        bytes[end] = CalcCheckSum(bytes.first(end).subspan(std::min(format.checksumStart, end)));
    bytes.back() = EndOfExclusive;
    return message;
}

std::uint8_t CMidiCtrl::patched(std::uint8_t byte, const MIDI_FRMT& format) const
{
    const std::uint8_t base = format.data_status != 0 ? m_context.part : m_context.spare1;
    // The sum wraps to eight bits. Part 3 with offset 1 gives 4, which turns the byte 25 (hex)
    // into 45 as the high nibble or 24 as the low one.
    const std::uint8_t value = base + static_cast<std::uint8_t>(format.data_offset);
    switch (format.data_len_status) {
    case PatchWidth::WholeByte: return value;
    case PatchWidth::HighNibble: return value << 4 | (byte & 0x0F);
    case PatchWidth::LowNibble: return (byte & 0xF0) | (value & 0x0F);
    }
    return byte;
}

void CMidiCtrl::ApplyAssignRule(MutableByteView message, int templateLength, int rule) const
{
    const ASSIGN_RULE_DATA* assignRule = m_map.assignRule(rule);
    if (!assignRule)
        return;
    for (const ASSIGN_RULE_INFO& info : assignRule->infos) {
        const std::int64_t position = std::int64_t{templateLength} + info.offset;
        // An entry that points outside the message is passed over, and the rest of the rule still
        // applies.
        if (!fitsInside(position, 1, message.size()))
            continue;
        switch (info.kind) {
        case AssignValue::Part: message[position] = m_context.part; break;
        case AssignValue::Spare1: message[position] = m_context.spare1; break;
        case AssignValue::Spare2: message[position] = m_context.spare2; break;
        case AssignValue::Channel: message[position] = m_context.channel; break;
        }
    }
}
