#pragma once

#include "model/map/memory_map.h"
#include "model/templates/template_reader.h"
#include "model/voices/voice_banks.h"

#include <memory>
#include <optional>

/// Loads, links and owns the multi map, the voice map and the bank list.
class MemoryMaps : private SurfaceStarter {
public:
    enum class Failure { None, MultiMap, VoiceMap };

    /// Loads nothing yet.
    explicit MemoryMaps(ChangeAlert* alert);
    ~MemoryMaps() override;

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

protected:
    /// At the end of each load of the multi map, which has its ports and device number back by then.
    virtual void startRemoteControl(CPrmCtrl& multiMap, const QString& folder) = 0;

private:
    /// What a reloaded multi map keeps of the one before.
    struct KeptSettings {
        MidiContext context;
        SurfacePorts ports;
    };

    /// Holds the voice map's template in `voiceTemplate` for who reads it next.
    void createMaps(std::optional<CIniFileJob>& voiceTemplate);
    std::unique_ptr<CPrmCtrl> load(MapMode mode);
    void reloadMulti();
    void keepSettings(CPrmCtrl& multi) const;
    void initPlugInVoices();
    void startSurface(CPrmCtrl& multiMap, const QString& folder) override;

    ChangeAlert* const m_alert;
    std::optional<KeptSettings> m_kept;
    std::unique_ptr<CPrmCtrl> m_multi;
    std::unique_ptr<CPrmCtrl> m_voice;
    CVoiceBanks m_banks;
};
