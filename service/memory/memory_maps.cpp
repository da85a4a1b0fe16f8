#include "service/memory/memory_maps.h"

#include "files/library_file.h"
#include "model/map/memory_map.h"
#include "model/templates/template_reader.h"
#include "platform/system/freed_memory.h"
#include "service/memory/instrument_layout.h"

#include <future>

MemoryMaps::MemoryMaps(ChangeAlert* alert)
    : m_alert(alert)
{
}

MemoryMaps::~MemoryMaps() = default;

void MemoryMaps::CreateMemoryMaps()
{
    const bool voiceMapOnAThread = !m_multi;
    // Many parts read each template, the layout of documents last, and it is parsed once for them all.
    const CIniFileJob multiTemplate(CPrmCtrl::templatePathOf(MapMode::Multi));
    std::optional<CIniFileJob> voiceTemplate;
    createMaps(voiceTemplate);
    for (CPrmCtrl* map : {multiMap(), voiceMap()}) {
        if (map) [[maybe_unused]]
            const CLibraryFile layoutRead(*map);
    }
    // The voice template was parsed on a thread that has ended, whose heap no other thread uses until the
    // next one starts.
    if (voiceMapOnAThread)
        returnFreedMemory();
}

void MemoryMaps::createMaps(std::optional<CIniFileJob>& voiceTemplate)
{
    if (m_multi) {
        voiceTemplate.emplace(CPrmCtrl::templatePathOf(MapMode::Voice));
        reloadMulti();
    } else {
        // The voice map needs nothing of the multi map until both are there, so it is read and loaded on a
        // thread of its own meanwhile. It is kept only if the multi map loads too.
        auto voice = std::make_unique<CPrmCtrl>(m_alert);
        voice->setSurfaceStarter(this);
        std::future<bool> voiceLoaded = std::async(std::launch::async, [&voice, &voiceTemplate] {
            voiceTemplate.emplace(CPrmCtrl::templatePathOf(MapMode::Voice));
            return voice->Load(MapMode::Voice);
        });
        m_multi = load(MapMode::Multi);
        const bool hasVoiceMap = voiceLoaded.get();
        if (!m_multi)
            return;
        if (hasVoiceMap)
            m_voice = std::move(voice);
    }

    m_multi->setVoiceMap(m_voice.get());
    m_multi->InitMemory();
    if (m_voice) {
        m_voice->setStyleMap(*m_multi);
        m_banks.Load(*m_voice);
        initPlugInVoices();
    }
}

MemoryMaps::Failure MemoryMaps::loadFailure() const
{
    if (!m_multi)
        return Failure::MultiMap;
    return m_voice ? Failure::None : Failure::VoiceMap;
}

CPrmCtrl* MemoryMaps::mapOf(MidiAddress address) const
{
    return address.high() >= FirstVoiceHigh ? voiceMap() : multiMap();
}

void MemoryMaps::setMidiOut(MidiOutput* output, MidiSlot slot)
{
    for (CPrmCtrl* map : {multiMap(), voiceMap()}) {
        if (map)
            map->SetMidiOut(output, slot);
    }
}

void MemoryMaps::setDeviceNumber(int deviceNumber)
{
    // It comes from a project or the settings, and shares its byte with the kind of message.
    constexpr int LastDeviceNumber = 15;
    if (deviceNumber < 0 || deviceNumber > LastDeviceNumber)
        deviceNumber = 0;
    for (CPrmCtrl* map : {multiMap(), voiceMap()}) {
        if (map)
            map->midiContext().deviceNumber = static_cast<std::uint8_t>(deviceNumber);
    }
}

void MemoryMaps::refreshSurface() const
{
    if (m_multi)
        m_multi->refreshSurface();
}

std::optional<MidiAddress> MemoryMaps::takeChangedAddress()
{
    for (CPrmCtrl* map : {multiMap(), voiceMap()}) {
        if (const auto address = map ? map->GetChangedParam() : std::nullopt)
            return address;
    }
    return std::nullopt;
}

std::unique_ptr<CPrmCtrl> MemoryMaps::load(MapMode mode)
{
    auto map = std::make_unique<CPrmCtrl>(m_alert);
    map->setSurfaceStarter(this);
    return map->Load(mode) ? std::move(map) : nullptr;
}

void MemoryMaps::reloadMulti()
{
    // The instrument would go on silencing parts that no longer show as muted.
    m_multi->RefreshPartSwitches();

    m_kept = KeptSettings{m_multi->midiContext(), m_multi->surfacePorts()};
    m_multi->Load(MapMode::Multi);
    // Also when the load failed before the front panel was started.
    keepSettings(*m_multi);
    m_kept.reset();
}

void MemoryMaps::keepSettings(CPrmCtrl& multi) const
{
    if (m_kept) {
        multi.midiContext() = m_kept->context;
        multi.surfacePorts() = m_kept->ports;
    }
}

void MemoryMaps::startSurface(CPrmCtrl& multiMap, const QString& folder)
{
    keepSettings(multiMap);
    startRemoteControl(multiMap, folder);
}

void MemoryMaps::initPlugInVoices()
{
    for (int bank = 0; bank < m_multi->GetBankCount(); ++bank) {
        const auto voices = m_voice->GetBankRecord(bank);
        if (!voices || voices->kind != static_cast<int>(VoiceKind::PlugIn))
            continue;
        for (int voice = 0; voice < m_multi->GetBankRecord(bank)->voiceCount; ++voice)
            m_voice->InitVoice(bank, voice);
    }
}
