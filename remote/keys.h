#pragma once

#include "remote/description/description.h"

struct SurfaceContext;

/// The positions in the description's key list that have an action of their own. Any key can have jumps.
namespace KeyFunction {
inline constexpr int FirstSelect = 0;
inline constexpr int SelectMaster = 8;
inline constexpr int FirstStrip = 9;
inline constexpr int AllIndicator = 17;
inline constexpr int FirstKnob = 18;
/// Its light tells which of the two sets of window trees is in use.
inline constexpr int Mode = 26;
inline constexpr int DisplayMode = 38;
/// The instrument's own mode keys. All but Remote end remote mode on a front panel that the host manages.
inline constexpr int FirstInstrumentMode = 39;
inline constexpr int Remote = 41;
inline constexpr int LastInstrumentMode = 43;
/// While held: all parts with a strip key, reset with a knob key, ten times the steps with an encoder.
inline constexpr int All = 44;
inline constexpr int SoloMode = 45;
inline constexpr int BankDown = 47;
inline constexpr int BankUp = 48;
inline constexpr int PageShift = 49;
inline constexpr int PageLeft = 50;
inline constexpr int PageRight = 51;

constexpr bool isInstrumentMode(int key)
{
    return key >= FirstInstrumentMode && key <= LastInstrumentMode;
}
} // namespace KeyFunction

/// Which keys are down and which are lit, by key function. One that the description lacks is ignored.
class SurfaceKeys {
public:
    /// The velocity of a press, and of a light that is on.
    static constexpr int On = 127;

    explicit SurfaceKeys(const SurfaceContext& context);

    std::optional<int> keyOfNote(int note) const;
    /// Answers the note's key.
    std::optional<int> SetKeyHeld(int note, int velocity);
    void releaseAll();
    /// At any velocity.
    bool isHeld(int key) const;
    bool isPressed(int key) const;

    void SetKeyLight(int key, bool lit) { sendLight(key, lit ? On : 0); }
    bool IsModeKeyUnlit() const;
    void RefreshAllKeyLights();
    /// Sends the description's ready-made messages, and takes note of the lights that they switch.
    void SendInitItems(const std::vector<Bytes>& messages);

private:
    struct KEY_INFO {
        int held = 0;
        int light = 0;
    };

    void SendInitItem(const Bytes& message);
    /// Only takes note.
    void SetKeyLightState(int note, int light);
    void sendLight(int key, int light);

    const SurfaceContext& m_context;
    std::vector<KEY_INFO> m_keys;
};
