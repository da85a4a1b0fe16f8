#include "service/memory/synth_memory.h"

CSynthMemory::CSynthMemory(ChangeAlert* alert)
    : MemoryMaps(alert)
    , ParameterAccess(maps())
    , VoiceAccess(maps())
    , BulkAccess(maps())
    , FileAccess(maps())
{
}

std::optional<MidiAddress> CSynthMemory::ReceiveRemoteMidi(ByteView)
{
    // No control surface manager is attached to the multi map.
    return std::nullopt;
}
