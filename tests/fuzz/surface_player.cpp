/*
 * Turns moves on a front panel into three-byte messages and gives them to the model as if the
 * surface had sent them. A press is a key held and released, and a turn is a signed number of
 * steps put into one byte. tour() is a fixed walk whose order matters, because what a key does
 * depends on where the earlier ones led. improvise() makes a single move that the input chooses.
 */
#include "tests/fuzz/surface_player.h"

#include "remote/keys.h"
#include "remote/surface_context.h"
#include "service/memory/synth_memory.h"

namespace {

constexpr int FirstNote = 0x20;
constexpr int FirstController = 16;
constexpr int Leftwards = 0x40;
constexpr int Speeds[] = {1, 4, 8, 12, 15};

// How many windows tourWindows() visits in each place. If a number is too low, the last windows go
// untried.
constexpr int MixerWindows = 14;
constexpr int CommonWindows = 25;
constexpr int PartWindows = 9;

} // namespace

void SurfacePlayer::tour()
{
    // Goes one past the strips, to the fader that follows theirs.
    for (int fader = 0; fader <= StripCount; ++fader)
        send(SurfaceStatus::Fader + fader, 0, 100);
    tourWindows(MixerWindows);
    press(KeyFunction::DisplayMode);
    press(KeyFunction::BankUp);
    tourWindows(MixerWindows);
    press(KeyFunction::BankDown);
    press(KeyFunction::Mode);
    press(KeyFunction::SelectMaster);
    tourWindows(CommonWindows);
    press(KeyFunction::FirstSelect);
    tourWindows(PartWindows);
    // Left to the end, as pressing every key may lead anywhere.
    for (int key = 0; key < KeyCount; ++key)
        press(key);
}

void SurfacePlayer::improvise(Choices& choices)
{
    constexpr int Modifiers[] = {KeyFunction::All, KeyFunction::PageShift};
    const int which = choices.byte();
    switch (choices.below(10)) {
    case 0: m_model.ReceiveRemoteMidi(choices.bytes(4)); break;
    // The modifier may stay down, and the moves that follow are then made with it.
    case 1: hold(Modifiers[which % std::size(Modifiers)], choices.oneIn(2)); break;
    // Neither value is limited to seven bits, and the status may lie beyond the faders.
    case 2: send(SurfaceStatus::Fader + which % 16, which, choices.byte()); break;
    case 3: press(which % 2 ? KeyFunction::PageLeft : KeyFunction::PageRight); break;
    case 4:
    case 5: turn(which % StripCount, choices.oneOf(Speeds)); break;
    case 6: turn(which % StripCount, -choices.oneOf(Speeds)); break;
    default: press(which % KeyCount); break;
    }
}

void SurfacePlayer::send(int status, int data1, int data2)
{
    m_model.ReceiveRemoteMidi(std::array{static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
                                         static_cast<std::uint8_t>(data2)});
}

void SurfacePlayer::hold(int key, bool down)
{
    send(SurfaceStatus::Key, FirstNote + key, down ? SurfaceKeys::On : 0);
}

void SurfacePlayer::press(int key)
{
    hold(key, true);
    hold(key, false);
}

void SurfacePlayer::turn(int encoder, int steps)
{
    // Steps to the left are added to 0x40: -4 is sent as 0x44, and 4 as 0x04.
    send(SurfaceStatus::Encoder, FirstController + encoder, steps < 0 ? Leftwards - steps : steps);
}

void SurfacePlayer::tourWindows(int count)
{
    for (int window = 0; window < count; ++window) {
        for (int knob = 0; knob < StripCount; ++knob) {
            // Each knob has the modifier in one window of three: knob 0 in windows 0 and 3, knob 1
            // in windows 2 and 5.
            hold(KeyFunction::All, (window + knob) % 3 == 0);
            turn(knob, knob % 2 ? -4 : 4);
            press(KeyFunction::FirstKnob + knob);
        }
        // The last knob may have left the modifier down, and PageRight is meant to be pressed
        // without it.
        hold(KeyFunction::All, false);
        press(KeyFunction::PageRight);
    }
}
