#pragma once

#include "model/map/memory_map.h"
#include "model/templates/element_at.h"
#include "platform/transport/midi_output.h"
#include "remote/description/description.h"

#include <functional>

/// What the parts of CRemoteCtrlMng have in common. The manager owns it and them, and they are entered only
/// through the manager.
struct SurfaceContext {
    CPrmCtrl& map;
    SurfaceDescription description;
    /// Asks the editor for a window: its selector, the page, and the selector to be replaced or -1.
    std::function<void(int, int, int)> openGuiWindow;
    /// Has the window drawn again once the display time is over.
    std::function<void()> scheduleRestore;
    /// The bank of parts that the strips show.
    int bank = 0;

    /// A faulty description has no parts.
    int partCount() const { return description.complete ? masterChannel() : 0; }
    int masterChannel() const { return description.bankCount * StripCount; }
    int partOf(int strip) const { return bank * StripCount + strip; }
    /// Nothing for a part of another bank.
    std::optional<int> stripOf(int part) const
    {
        return part >= 0 && part / StripCount == bank ? std::optional(part % StripCount) : std::nullopt;
    }
    bool showsBank(int lineBank) const { return lineBank == Any || lineBank == bank; }

    void markModified() const { openGuiWindow(-1, -1, -1); }

    /// Without a port the message is dropped.
    void SendLongMsg(ByteView message) const
    {
        if (MidiOutput* output = map.GetMidiOut(MidiSlot::ControlSurface); output && !message.empty())
            output->send(message);
    }
    void SendShortMsg(int status, int data1, int data2) const
    {
        SendLongMsg(std::array{static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
                               static_cast<std::uint8_t>(data2)});
    }
};

/// The status bytes of the front panel's messages.
namespace SurfaceStatus {
inline constexpr int Key = 0x90;
inline constexpr int Encoder = 0xB0;
/// Plus the fader's number.
inline constexpr int Fader = 0xE0;
} // namespace SurfaceStatus
