#pragma once

#include "model/voices/voice_banks.h"

#include <memory>

class ChangeAlert;
class CPrmCtrl;
class MidiAddress;
class MidiOutput;
enum class MapMode : int;
enum class MidiSlot : unsigned;

/// Loads, links and owns the multi map, the voice map and the bank list.
class MemoryMaps {
public:
    enum class Failure { None, MultiMap, VoiceMap };

    explicit MemoryMaps(ChangeAlert* alert);
    ~MemoryMaps();

    /// Loads what is missing. A multi map that exists goes back to the start-up multi, and keeps its ports
    /// and its device number; the voices stay as they are.
    void CreateMemoryMaps();
    Failure loadFailure() const;

    /// Null for a map whose template did not load. There is no voice map without a multi map.
    CPrmCtrl* multiMap() const { return m_multi.get(); }
    CPrmCtrl* voiceMap() const { return m_voice.get(); }
    /// The map that a parameter of the editor belongs to: the multi's, or the edit buffer's.
    CPrmCtrl* mapOf(MidiAddress address) const;
    const CVoiceBanks& voiceBanks() const { return m_banks; }

    void setMidiOut(MidiOutput* output, MidiSlot slot);
    void setDeviceNumber(int deviceNumber);
    void refreshSurface() const;

    /// The next changed address of either map.
    std::optional<MidiAddress> takeChangedAddress();

private:
    std::unique_ptr<CPrmCtrl> load(MapMode mode) const;
    void reloadMulti();
    void initPlugInVoices();

    ChangeAlert* const m_alert;
    std::unique_ptr<CPrmCtrl> m_multi;
    std::unique_ptr<CPrmCtrl> m_voice;
    CVoiceBanks m_banks;
};
