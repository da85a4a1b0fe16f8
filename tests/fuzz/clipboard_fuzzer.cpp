// Blocks of voices, as another program may have put them on the clipboard.

#include "service/memory/voice_block.h"
#include "tests/fuzz/byte_edits.h"
#include "tests/fuzz/fuzzed_memory.h"
#include "tests/fuzz/memory_snapshot.h"

void fuzz(Choices& choices)
{
    constexpr int Banks = 18;
    constexpr int LargestBank = 128;
    constexpr int MostVoices = 8;

    static FuzzedMemory memory;
    CSynthMemory& model = memory.model;
    // The comma operator scrambles the model before the snapshot is taken, and the static makes
    // this happen once. Each run then starts from the same contents.
    static const MemorySnapshot startUp = (scramble(model), MemorySnapshot(model));
    startUp.restore(model);

    const int source = choices.below(Banks / 2);
    const int first = choices.below(MostVoices);
    Bytes block = model.GetVoiceData(source, first, first + choices.below(MostVoices)).value();
    editBytes(block, choices, {0});
    // The result is not used: the lookup only has to cope with whatever bank a damaged block
    // names.
    model.GetBankType(VoiceBlock::sourceBank(block).value_or(0));

    // Goes one beyond the valid range on both sides: banks from -1 to 18, voices from -1 to 128.
    const int bank = choices.oneIn(4) ? choices.below(Banks + 2) - 1 : source;
    const int voice = choices.below(LargestBank + 2) - 1;
    if (model.SetVoiceData(bank, voice, block))
        memory.useVoice(bank, voice);
    else
        require(startUp.matches(model), "a refused block changes nothing");
}
