// The instrument's answers to requests, with a faulty cable in between.

#include "instrument/dump_format.h"
#include "model/bulk/bulk_engine.h"
#include "model/map/memory_map.h"
#include "tests/fuzz/byte_edits.h"
#include "tests/fuzz/fuzzed_memory.h"
#include "tests/fuzz/memory_snapshot.h"

namespace {

constexpr int MostSteps = 16;
constexpr int Entries = 8;

void request(FuzzedMemory& memory, Choices& choices)
{
    CSynthMemory& model = memory.model;
    // Half of the time the interval is from 0 to 255. Past the end of the input it is
    // NoTransmitInterval, and the choice below is 0, an identity request.
    const int interval = choices.oneIn(2) ? choices.byte() : NoTransmitInterval;
    switch (choices.below(8)) {
    case 0: model.RequestIdentity(memory); break;
    case 1: model.RequestPresetVoiceBulk(memory, interval); break;
    case 2: model.RequestCurrentVoiceBulk(memory, interval); break;
    case 3:
    case 4: model.RequestUserVoiceBulk(choices.below(Entries), memory, interval); break;
    default: model.RequestMultiBulk(memory, interval); break;
    }
}

/// With another address or other data, but with the right count and checksum.
Bytes forged(ByteView dump, Choices& choices)
{
    // A lambda, so that nothing is cut off before the size is known to suffice: size() - 1 would
    // wrap around for an empty message.
    const auto body = [&] { return dump.first(dump.size() - 1).subspan(DumpFormat::PrefixSize); };
    auto block = dump.size() > DumpFormat::PrefixSize ? DumpFormat::decode(body()) : std::nullopt;
    // What cannot be decoded, an empty message included, is replaced by an empty block, so the
    // result is still a whole dump.
    if (!block)
        block.emplace();
    switch (choices.below(6)) {
    // The remainder keeps the high byte from 0 to 0x4F: 0x7F becomes 0x2F.
    case 0: block->address.high = choices.byte() % 0x50; break;
    case 1: block->address.mid = choices.byte(); break;
    case 2: block->address.low = choices.byte(); break;
    // From 0 to 255 bytes, whatever the address calls for. Added bytes are 0.
    case 3: block->data.resize(choices.byte()); break;
    default: editBytes(block->data, choices); break;
    }
    return DumpFormat::encode(*block, 0);
}

void deliver(FuzzedMemory& memory, ByteView message)
{
    CSynthMemory& model = memory.model;
    // Asked before the delivery, as the message itself may start or end a transfer.
    const bool unasked = model.multiMap()->bulk().state() == CBulk::State::Idle
                         && model.voiceMap()->bulk().state() == CBulk::State::Idle;
    const int errorsBefore = memory.receiveErrors;
    static MemorySnapshot before(model);
    // Refills the one static snapshot, since this runs for nearly every step.
    before.take(model);
    model.ReceiveMidi(message, false);
    // During a transfer an accepted message may change the memory, so nothing is promised then. A
    // new receive error marks a refusal.
    if (unasked || memory.receiveErrors != errorsBefore)
        require(before.matches(model), "a message that is refused or was not asked for changes nothing");
}

void deliverUnharmed(FuzzedMemory& memory, int count)
{
    // The queue is tested each time round, because receiving may send another request whose
    // answers join it.
    for (; count > 0 && !memory.answers.empty(); --count)
        memory.model.ReceiveMidi(memory.takeAnswer(), false);
}

void takeStep(FuzzedMemory& memory, Choices& choices)
{
    constexpr int BlocksOfAMulti = 32;

    // Mostly 0 to 31 answers arrive intact, and one time in eight up to 255, so that the fault can
    // fall anywhere in a transfer.
    deliverUnharmed(memory, choices.below(choices.oneIn(8) ? 256 : BlocksOfAMulti));
    Bytes message = memory.takeAnswer();
    // Decides what becomes of the answer in hand: it is lost, doubled, sent to the back of the
    // queue, damaged, or preceded by foreign bytes. Case 5 loses it to a new request, and the
    // remaining four cases in ten forge it.
    switch (choices.below(10)) {
    case 0: break;
    case 1:
        deliver(memory, message);
        deliver(memory, message);
        break;
    case 2: memory.answers.push_back(message); break;
    case 3:
        editBytes(message, choices);
        deliver(memory, message);
        break;
    case 4:
        memory.model.ReceiveMidi(choices.bytes(16), choices.oneIn(2));
        deliver(memory, message);
        break;
    case 5: request(memory, choices); break;
    default: deliver(memory, forged(message, choices)); break;
    }
}

} // namespace

void fuzz(Choices& choices)
{
    static FuzzedMemory memory;
    static const MemorySnapshot startUp(memory.model);
    startUp.restore(memory.model);

    for (int step = 0; step < MostSteps && !choices.atEnd(); ++step) {
        if (memory.answers.empty()) {
            // Three times in four the old transfer is stopped first. Otherwise the new request
            // comes on top of it.
            if (!choices.oneIn(4))
                memory.stopTransfers();
            request(memory, choices);
        }
        takeStep(memory, choices);
    }
    // Lets a transfer that survived the faults come to its end, then stops the rest, as the model
    // is kept for the next input.
    deliverUnharmed(memory, 100);
    memory.stopTransfers();

    memory.showParameters(*memory.model.multiMap());
    memory.showParts();
    memory.model.SendMultiBulk(memory);
    memory.finishSending();
    memory.useVoice(choices.below(Entries), 0);
}
