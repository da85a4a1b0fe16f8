/*
 * Keeps a position for each part's fader and for the master, and carries changes both ways between
 * surface and parameters. OnFaderMove() only notes a move; ProcessPending() later writes and shows
 * it, so several moves in between become one edit. FollowFaderParam() takes the other way, from a
 * changed parameter to the fader. Positions run from 0 to 1023 and are scaled to 127 for
 * parameters and to 16383 for the messages to the faders.
 */
#include "remote/faders.h"

#include "remote/display.h"
#include "remote/surface_context.h"

namespace {

constexpr int MasterFader = StripCount;
constexpr int TopPosition = 1023;
constexpr int TopValue = 127;
constexpr int TopBend = 16383;
/// Where the faders stand until the memory has been read.
constexpr int FirstPartPosition = 400;
constexpr int FirstMasterPosition = 508;

constexpr int scaled(int position, int top)
{
    // Half the divisor is added to round to the nearest: position 805 gives (805 * 127 + 511) /
    // 1023 = 100, where plain division would give 99.
    return (position * top + TopPosition / 2) / TopPosition;
}

constexpr int positionOf(int value)
{
    // Rounds down, yet scaled() finds the value again: 100 becomes 805, which scales back to 100.
    return std::clamp(value, 0, TopValue) * TopPosition / TopValue;
}

} // namespace

SurfaceFaders::SurfaceFaders(const SurfaceContext& context, ParameterValues& values, SurfaceDisplay& display)
    : m_context(context)
    , m_values(values)
    , m_display(display)
    , m_parts(context.partCount(), {FirstPartPosition})
    , m_master{FirstMasterPosition}
{
}

SurfaceFaders::Fader* SurfaceFaders::faderOf(int channel)
{
    return channel == m_context.masterChannel() ? &m_master : elementAt(m_parts, channel);
}

std::optional<PRM_ADDRESS> SurfaceFaders::parameterOf(int channel) const
{
    const SurfaceDescription& description = m_context.description;
    if (channel == m_context.masterChannel())
        return description.masterFader;
    // With no more than StripCount entries in the list, channel 2 has the front address of entry 2
    // and channel StripCount + 2 its back one. channelOf() reverses this.
    if (const auto* entry = elementAt(description.faders, channel))
        return entry->front();
    if (const auto* entry = elementAt(description.faders, channel - StripCount))
        return entry->back();
    return std::nullopt;
}

std::optional<int> SurfaceFaders::channelOf(MidiAddress address) const
{
    const SurfaceDescription& description = m_context.description;
    if (description.masterFader && description.masterFader->address == address)
        return m_context.masterChannel();
    for (int strip = 0; strip < std::ssize(description.faders); ++strip) {
        const auto bank = indexOfElement(description.faders[strip], address, &PRM_ADDRESS::address);
        // Only channels that m_parts holds are returned, so FollowFaderParam() can use faderOf()
        // without a null test.
        if (bank && hasElement(m_parts, strip + *bank * StripCount))
            return strip + *bank * StripCount;
    }
    return std::nullopt;
}

void SurfaceFaders::OnFaderMove(int fader, int lsb, int msb)
{
    // The upper three bits of lsb go below the seven of msb: lsb 64 and msb 100 give 4 + 800 =
    // 804.
    if (Fader* moved = fader == MasterFader ? &m_master : elementAt(m_parts, m_context.partOf(fader)))
        *moved = {std::min((lsb >> 4) + 8 * msb, TopPosition), true};
}

void SurfaceFaders::ProcessPending()
{
    for (int part = 0; part < std::ssize(m_parts); ++part) {
        // Cleared as it is read, so that SendAllFaders() below no longer skips this fader.
        if (!std::exchange(m_parts[part].pending, false))
            continue;
        WriteFaderParam(part, m_parts[part]);
        if (m_context.stripOf(part))
            showValue(part);
    }
    if (std::exchange(m_master.pending, false))
        WriteFaderParam(m_context.masterChannel(), m_master);

    // A new bank's positions go out twice: with the key's press, and with the message after it.
    if (m_bankChanged) {
        SendAllFaders();
        // From bank 0 to 1, the first pass compares 0 with 1 and keeps the flag; the second
        // compares 1 with 1 and drops it.
        m_bankChanged = std::exchange(m_sentBank, m_context.bank) != m_context.bank;
    }
}

void SurfaceFaders::WriteFaderParam(int channel, const Fader& fader)
{
    // Without a parameter the move changes the stored position only.
    if (const auto parameter = parameterOf(channel))
        m_values.ApplyEdit({*parameter}, {SurfaceEdit::Mode::Absolute, scaled(fader.position, TopValue)},
                           TextWidth::OneCell);
}

bool SurfaceFaders::FollowFaderParam(MidiAddress changed, int value)
{
    const auto channel = channelOf(changed);
    if (!channel)
        return false;

    Fader& fader = *faderOf(*channel);
    fader.position = positionOf(value);
    if (&fader == &m_master) {
        SendFader(MasterFader, fader);
        return true;
    }
    // A part outside the shown bank moves no fader now; its position waits for SendAllFaders().
    if (const auto strip = m_context.stripOf(*channel))
        SendFader(*strip, fader);
    showValue(*channel);
    return true;
}

void SurfaceFaders::ReadFadersFromParams()
{
    for (int part = 0; part < std::ssize(m_parts); ++part)
        readFader(part);
    readFader(m_context.masterChannel());
}

void SurfaceFaders::readFader(int channel)
{
    const auto parameter = parameterOf(channel);
    // Without a value the fader keeps its position.
    if (const auto volume =
            parameter ? m_values.GetValueText({*parameter}, TextWidth::OneCell) : std::nullopt)
        *faderOf(channel) = {positionOf(volume->value)};
}

void SurfaceFaders::clearParts()
{
    m_parts.assign(m_parts.size(), {});
}

void SurfaceFaders::SendAllFaders() const
{
    for (int strip = 0; strip < StripCount; ++strip) {
        // A pending fader was moved on the surface itself, so no position is sent back to it.
        if (const Fader* fader = elementAt(m_parts, m_context.partOf(strip)); fader && !fader->pending)
            SendFader(strip, *fader);
    }
    if (m_context.description.masterFader)
        SendFader(MasterFader, m_master);
}

void SurfaceFaders::SendFader(int number, const Fader& fader) const
{
    // Sent as two seven-bit halves, low one first: position 400 scales to 6406, which goes out as
    // 6 and 50.
    const int bend = scaled(fader.position, TopBend);
    m_context.SendShortMsg(SurfaceStatus::Fader + number, bend & 0x7F, bend >> 7);
}

void SurfaceFaders::showValue(int part)
{
    // One field is enough once all values are up; the first movement draws those of all strips.
    if (m_display.showsFaderValues()) {
        m_display.ShowFaderValue(m_context.stripOf(part), scaled(m_parts[part].position, TopValue));
        return;
    }
    std::array<int, StripCount> values{};
    for (int strip = 0; strip < StripCount; ++strip)
        values[strip] = scaled(m_parts[m_context.partOf(strip)].position, TopValue);
    m_display.ShowAllFaderValues(values);
}
