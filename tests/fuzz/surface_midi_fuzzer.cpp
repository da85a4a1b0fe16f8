// Messages of the control surface, on a multi that a damaged document may have filled with anything.

#include "model/map/memory_map.h"
#include "service/memory/instrument_layout.h"
#include "tests/fuzz/byte_edits.h"
#include "tests/fuzz/fuzzed_memory.h"
#include "tests/fuzz/memory_snapshot.h"
#include "tests/fuzz/surface_player.h"

namespace {

void damageMulti(CPrmCtrl& multi, Choices& choices)
{
    Bytes image = multi.voiceMemory().GetVoiceParameterData(MultiBank).value();
    editBytes(image, choices);
    multi.voiceMemory().SetEditBufferImage(MultiBank, image);
    multi.InitMemory();
}

void sendWhatNoControlSends(CSynthMemory& model, Choices& choices)
{
    constexpr std::uint8_t Statuses[] = {0x00, 0x7F, 0x91, 0xA0, 0xB1, 0xC0, 0xD0, 0xF0, 0xF8};
    Bytes message = choices.bytes(4);
    message.insert(message.begin(), choices.oneOf(Statuses));

    static MemorySnapshot before(model);
    before.take(model);
    require(!model.ReceiveRemoteMidi(message) && before.matches(model), "a foreign message changes nothing");
}

} // namespace

void fuzz(Choices& choices)
{
    static FuzzedMemory memory;
    CSynthMemory& model = memory.model;
    model.CreateMemoryMaps();
    model.multiMap()->surfacePorts() = {.routed = choices.oneIn(4), .remoteMode = true};
    if (choices.oneIn(2))
        damageMulti(*model.multiMap(), choices);
    sendWhatNoControlSends(model, choices);

    // Most windows are many keys away, so the same moves are made again from wherever they led.
    constexpr int Rounds = 8;
    for (int round = 0; round < Rounds; ++round) {
        for (Choices moves = choices; !moves.atEnd();)
            SurfacePlayer(model).improvise(moves);
    }
    memory.showParts();
}
