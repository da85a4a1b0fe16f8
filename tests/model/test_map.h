#pragma once

#include "model/map/memory_map.h"
#include "platform/transport/midi_output.h"
#include "tests/support/temporary_installation.h"

#include <ostream>

using Texts = std::vector<std::string>;

/// "F0 7D" as bytes, and back.
Bytes hex(const char* digits);
std::string toHex(ByteView bytes);
/// A parameter of MIDI type 0: `at("37 00 0D")`.
PRM_ADDRESS at(const char* address);

void PrintTo(const MidiAddress& address, std::ostream* stream);

/// The text of a template, to be varied by a test.
class TemplateText {
public:
    TemplateText(const char* text = "");

    /// Puts sections in front, where they hide those of the same name.
    TemplateText with(const char* sections) const;
    /// Puts a line at the head of a section, where it hides the key of the same name.
    TemplateText with(const char* section, const char* line) const;
    TemplateText withoutSection(const char* section) const;

    /// With CR LF line ends.
    QByteArray fileContents() const;

private:
    QByteArray m_text;
};

/// Every section that a map must have, all empty, and three formats under MIDI type 0: parameter change
/// F0 7D 1n 5B, request F0 7D 2n 5A, dump F0 7D 0n 5A with byte count and checksum.
TemplateText emptyTemplate();
/// A multi of a common block, an effect block with an init link, and sixteen parts with mute and solo.
TemplateText smallMultiTemplate();

struct RecordingOutput : MidiOutput {
    bool send(ByteView message) override;
    /// The messages since the last call, in hex.
    Texts take();

    std::vector<Bytes> messages;
};

/// Notes calls as "37 00 0D = 100", "mute 3 on", "solo 3 off" and "refresh".
struct RecordingSurface : SurfaceObserver {
    void OnParamChanged(const PRM_ADDRESS& parameter, int value) override;
    void SetMuteLed(int part, bool muted) override;
    void SetSoloLed(int part, bool soloed) override;
    void refreshAll() override;
    Texts take();

    Texts calls;
};

/// A memory map loaded in an installation of its own, with everything that leaves it recorded.
class TestMap : ChangeAlert {
public:
    using Files = std::vector<std::pair<QString, TemplateText>>;

    /// `otherFiles` are named relative to the multi template's folder.
    explicit TestMap(const TemplateText& text, MapMode mode = MapMode::Multi, const Files& otherFiles = {});

    CPrmCtrl* operator->() { return &map; }

    /// The parameter's current data, in hex.
    std::string data(const char* address) const { return toHex(map.GetParamBytes(at(address))); }
    /// An edit through the map's one way in, by default as the service makes it.
    bool edit(const char* address, const char* data, EditOrigin origin = EditOrigin::Service);
    /// Drains the changed addresses; in hex, sorted.
    Texts changed();

    TemporaryInstallation installation{TemporaryInstallation::Contents::Empty};
    RecordingOutput instrument;
    RecordingSurface surface;
    int alerts = 0;
    CPrmCtrl map{this};
    bool loaded = false;

private:
    void alert() override { ++alerts; }
};
