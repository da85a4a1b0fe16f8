/*
 * Stands in for a control surface's front panel in tests: send keeps a copy of each message and
 * has decode turn it into display text, lights and fader positions, which the query methods read
 * back. One mutex guards this state, and decode relies on send already holding it. The static
 * builders make the three-byte messages for keys, faders and encoders.
 */
#include "tests/remote/test_surface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int FirstNote = 0x20;
constexpr int SecondLine = 0x38;
constexpr double BendPerVolume = 16383.0 / 127;

Bytes shortMessage(int status, int data1, int data2)
{
    return {static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
            static_cast<std::uint8_t>(data2)};
}

} // namespace

Bytes TestSurface::keyMessage(int key, int velocity)
{
    return shortMessage(0x90, FirstNote + key, velocity);
}

Bytes TestSurface::faderMessage(int fader, int volume)
{
    // One volume step is exactly 129 bend units, so volume 100 gives 12900: high byte 100, low
    // byte 100 & 0x70 = 96. decode computes 12896 / 129 and rounds back to 100.
    const int bend = static_cast<int>(std::lround(volume * BendPerVolume));
    return shortMessage(0xE0 + fader, bend & 0x70, bend >> 7);
}

Bytes TestSurface::encoderMessage(int encoder, int steps)
{
    // Bit 0x40 marks a negative turn: -3 becomes 0x43, while 3 stays 3.
    return shortMessage(0xB0, 16 + encoder, steps < 0 ? 0x40 - steps : steps);
}

bool TestSurface::send(ByteView message)
{
    const std::lock_guard lock(m_mutex);
    m_messages.push_back(toBytes(message));
    if (!decode(message) && m_strict)
        ADD_FAILURE() << "The surface cannot take " << toByteArray(message).toHex(' ').toStdString();
    return true;
}

bool TestSurface::decode(ByteView message)
{
    const auto isData = [](ByteView bytes) {
        return std::ranges::all_of(bytes, [](int byte) { return byte < 0x80; });
    };

    if (message.size() == 3 && isData(message.subspan(1))) {
        const int key = message[1] - FirstNote;
        const int fader = message[0] - 0xE0;
        if (message[0] == 0x90 && key >= 0 && key < KeyCount)
            m_lights[key] = message[2] == 127;
        else if (fader >= 0 && fader <= MasterFader)
            m_faders[fader] = static_cast<int>(std::lround((message[1] + 128 * message[2]) / BendPerVolume));
        else
            return false;
        return true;
    }

    const Bytes header{0xF0, 0x43, 0x10, 0x3E, 0x0E, 0x60};
    // Nine bytes are the least: the header, a position, one character and the closing 0xF7.
    if (message.size() < 9 || toBytes(message.first(6)) != header || message.back() != 0xF7)
        return false;
    const ByteView body = message.subspan(6, message.size() - 7);
    const ByteView characters = body.subspan(1);
    // Position 0x3F means column 7 of the lower line, as 0x3F - 0x38 = 7.
    const int line = body[0] >= SecondLine;
    const int start = body[0] - line * SecondLine;
    if (!isData(body) || !fitsInside(start, std::ssize(characters), Width))
        return false;
    std::ranges::copy(characters, m_lines[line].begin() + start);
    return true;
}

std::string TestSurface::text(int line, int start, int length) const
{
    const std::lock_guard lock(m_mutex);
    const std::string padded = m_lines[line].substr(start, length);
    // On a blank line the search gives npos, and npos + 1 wraps to 0, so the result is empty.
    return padded.substr(0, padded.find_last_not_of(' ') + 1);
}

void TestSurface::clearDisplay()
{
    const std::lock_guard lock(m_mutex);
    m_lines.fill(std::string(Width, ' '));
}

bool TestSurface::isLit(int key) const
{
    const std::lock_guard lock(m_mutex);
    return m_lights.at(key);
}

std::string TestSurface::lights(int firstKey, int count) const
{
    std::string row;
    // isLit takes the lock for each key, so holding it here would deadlock; the row is therefore
    // not one snapshot.
    for (int key = firstKey; key < firstKey + count; ++key)
        row += isLit(key) ? 'o' : '.';
    return row;
}

int TestSurface::fader(int fader) const
{
    const std::lock_guard lock(m_mutex);
    return m_faders.at(fader);
}

std::vector<Bytes> TestSurface::takeMessages()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_messages, {});
}
