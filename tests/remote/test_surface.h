#pragma once

#include "platform/transport/midi_output.h"
#include "remote/keys.h"

#include <mutex>

/// The keys that only the shipped description gives a meaning.
namespace ShippedKey {
inline constexpr int Pan = 27;
inline constexpr int Sends = 28;
inline constexpr int Equalizer = 29;
inline constexpr int Voice = 30;
inline constexpr int Insertion = 31;
inline constexpr int FirstCommonTab = 52;
} // namespace ShippedKey

/// The front panel of the shipped description: decodes what it is sent into two lines of text, lights and
/// fader positions. A message that it cannot take fails the test. Safe from any thread.
class TestSurface : public MidiOutput {
public:
    static constexpr int MasterFader = 8;

    static Bytes keyMessage(int key, int velocity);
    /// `volume` is 0 to 127.
    static Bytes faderMessage(int fader, int volume);
    static Bytes encoderMessage(int encoder, int steps);

    bool send(ByteView message) override;

    /// Without the blanks at the end.
    std::string upper() const { return text(0, 0, Width); }
    std::string lower() const { return text(1, 0, Width); }
    /// Of the lower line.
    std::string field(int field, int cells = 1) const { return text(1, 7 * field, 7 * cells - 1); }
    bool isLit(int key) const;
    /// An "o" or a "." for each of so many keys.
    std::string lights(int firstKey, int count = StripCount) const;
    /// As a volume; -1 if it has never moved.
    int fader(int fader) const;
    std::vector<Bytes> takeMessages();

    /// Blanks both lines, so that a test sees what is drawn after.
    void clearDisplay();
    /// For descriptions that send what they like.
    void acceptAnything() { m_strict = false; }

private:
    static constexpr int Width = 55;

    bool decode(ByteView message);
    std::string text(int line, int start, int length) const;

    mutable std::mutex m_mutex;
    std::array<std::string, 2> m_lines{std::string(Width, ' '), std::string(Width, ' ')};
    std::array<bool, KeyCount> m_lights{};
    std::array<int, MasterFader + 1> m_faders{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<Bytes> m_messages;
    bool m_strict = true;
};
