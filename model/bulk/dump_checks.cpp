/*
 * Tests received messages against the positions given by a MIDI_FRMT, and cuts a dump into address
 * and data. The tests answer false for a message that is too short. splitDump() checks nothing
 * itself and relies on IsByteCountOk() having passed.
 */
#include "model/bulk/dump_checks.h"

#include "model/midi/message_builder.h"

namespace {

constexpr std::uint8_t EndOfExclusive = 0xF7;
constexpr std::uint8_t AllDevices = 0x7F;
constexpr int ByteCountSize = 2;

/// A template may reach into the byte count and the address, which differ from dump to dump.
bool isPlaceholder(int position, const MIDI_FRMT& format)
{
    // With the byte count at position 5, positions 5 and 6 are placeholders, as is everything from
    // the address on.
    const int inCount = position - format.byte_count_pos;
    return position >= format.adrs_pos || (format.hasByteCount() && inCount >= 0 && inCount < ByteCountSize);
}

/// The message up to and with the checksum, which stands before the first F7. Empty if there is no F7.
ByteView bodyOf(ByteView message)
{
    const auto end = std::find(message.begin(), message.end(), EndOfExclusive);
    return end == message.end() ? ByteView() : ByteView(message.begin(), end);
}

int byteCountOf(ByteView message, const MIDI_FRMT& format)
{
    return BigEndianToInt(message.subspan(format.byte_count_pos, ByteCountSize));
}

} // namespace

bool IsIdentityReply(ByteView message, std::uint8_t deviceNumber)
{
    constexpr std::array<std::uint8_t, 15> Reply{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x43, 0x00, 0x41,
                                                 0x00, 0x05, 0x00, 0x00, 0x00, 0x7F, 0xF7};
    constexpr std::size_t DevicePosition = 2;
    constexpr std::size_t ModelPosition = 8;
    constexpr std::uint8_t FirstModel = 0x69;
    constexpr std::uint8_t LastModel = 0x6B;

    // A longer message can pass, since the bytes after the first 15 are not looked at.
    if (message.size() < Reply.size())
        return false;
    for (std::size_t i = 0; i < Reply.size(); ++i) {
        if (i != DevicePosition && i != ModelPosition && message[i] != Reply[i])
            return false;
    }
    const std::uint8_t device = message[DevicePosition];
    const std::uint8_t model = message[ModelPosition];
    return (device == deviceNumber || device == AllDevices) && model >= FirstModel && model <= LastModel;
}

bool MatchesRequestFormat(ByteView message, const MIDI_FRMT& format, std::uint8_t deviceNumber)
{
    const Bytes& expected = format.templateBytes;
    if (message.size() < expected.size())
        return false;
    for (int i = 0; i < std::ssize(expected); ++i) {
        if (i == format.device_num_pos) {
            // The device number is merged into the template byte: 0x10 and device 3 expect 0x13.
            // 0x7F counts as addressed to all where the template byte is 0x70, the upper half of
            // 0x7F.
            const bool forAll = message[i] == AllDevices && (AllDevices & 0xF0) == expected[i];
            if (!forAll && message[i] != (expected[i] | deviceNumber))
                return false;
        } else if (message[i] != expected[i] && !isPlaceholder(i, format)) {
            return false;
        }
    }
    return true;
}

bool IsChecksumOk(ByteView message, const MIDI_FRMT& format)
{
    constexpr int OneByteAndTheChecksum = 2;

    const ByteView body = bodyOf(message);
    if (!fitsInside(format.checksumStart, OneByteAndTheChecksum, body.size()))
        return false;
    // With the start at 4 and a body of ten bytes, the checksum is calculated over bytes 4 to 8
    // and compared with byte 9.
    return CalcCheckSum(body.first(body.size() - 1).subspan(format.checksumStart)) == body.back();
}

bool IsByteCountOk(ByteView message, const MIDI_FRMT& format)
{
    const ByteView body = bodyOf(message);
    // The position is checked before the count is read from it. With data from 8 and a count of 4,
    // the body must have 13 bytes, the last being the checksum.
    return format.adrs_pos >= 0 && fitsInside(format.byte_count_pos, ByteCountSize, body.size())
           && format.dataStart() + byteCountOf(body, format) + 1 == std::ssize(body);
}

Dump splitDump(ByteView message, const MIDI_FRMT& format)
{
    // The data is a view into the message, so whoever keeps it longer must copy it, as
    // DumpReceiver::takeBlock() does.
    return {MidiAddress(message.subspan(format.adrs_pos, format.adrsLen)),
            message.subspan(format.dataStart(), byteCountOf(message, format))};
}
