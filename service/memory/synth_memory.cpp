#include "service/memory/synth_memory.h"

#include "model/map/memory_map.h"

CSynthMemory::CSynthMemory(ChangeAlert* alert, std::recursive_mutex& interfaceMutex)
    : MemoryMaps(alert)
    // No member may be called yet, but the maps that are already made can be handed on.
    , ParameterAccess(static_cast<MemoryMaps&>(*this))
    , VoiceAccess(static_cast<MemoryMaps&>(*this))
    , BulkAccess(static_cast<MemoryMaps&>(*this))
    , FileAccess(static_cast<MemoryMaps&>(*this))
    , m_remote(interfaceMutex)
{
    const std::lock_guard lock(interfaceMutex);
    CreateMemoryMaps();
}

void CSynthMemory::CreateMemoryMaps()
{
    // The multi map starts the surface at the end of its load.
    m_remote.Prepare(SurfaceModel::X8K, instrumentFolder());
    MemoryMaps::CreateMemoryMaps();
    m_remote.setVoiceBanks(voiceMap() ? &voiceBanks() : nullptr);
}

void CSynthMemory::startRemoteControl(CPrmCtrl& multiMap, const QString& folder)
{
    m_remote.Init(multiMap, SurfaceModel::X8K, folder);
}

std::optional<MidiAddress> CSynthMemory::ReceiveRemoteMidi(ByteView message)
{
    const auto byte = [&](std::size_t n) { return n < message.size() ? message[n] : std::uint8_t{0}; };
    return m_remote.OnMidiIn(byte(0), byte(1), byte(2), true);
}
