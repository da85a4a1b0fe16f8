// The templates of both memory maps, of a plug-in board, and the bank list.

#include "files/library_file.h"
#include "model/bulk/bulk_types.h"
#include "model/map/memory_map.h"
#include "model/map/switch_addresses.h"
#include "service/memory/instrument_layout.h"
#include "tests/fuzz/edited_template.h"
#include "tests/fuzz/fuzzed_memory.h"
#include "tests/fuzz/surface_player.h"
#include "tests/support/temporary_installation.h"

namespace {

// Fixed, and not taken from the damaged template, so a chosen number may have no entry there.
constexpr int Entries = 8;

void useMulti(FuzzedMemory& memory, Choices& choices)
{
    CSynthMemory& model = memory.model;
    CPrmCtrl& multi = *model.multiMap();
    multi.InitPluginBoardData();
    multi.setPluginBoardCheck(true);
    // Gives -1, 0 or 1, so a negative number is tried as well.
    multi.SelectPluginBoard(choices.below(3) - 1, false);

    model.GetVoiceParameterData();
    memory.showParameters(multi);
    memory.editParameters(multi);
    model.ResetVoiceParameterData();
    memory.showParts();
    // Asks for the last parameter of the block, which is -1 if the template left the block without
    // any.
    for (int block = 0; block < model.GetBlockCount(); ++block)
        model.GetBlockParamAddress(block, model.GetBlockParamCount(block) - 1);
    for (const int high : {PartSwitchHigh, ReceiveSwitchHigh}) {
        for (int number = 0; number < 3; ++number)
            model.SetValue({high, choices.below(PartCount), number}, 1);
    }
    model.SendMultiBulk(memory);
    memory.finishSending();
}

void useVoices(FuzzedMemory& memory, Choices& choices)
{
    CSynthMemory& model = memory.model;
    for (int bank = 0; bank < model.voiceMap()->GetBankCount(); ++bank) {
        // -1 for a bank without voices. The calls below are made with it all the same, as a
        // damaged template can bring that about.
        const int last = model.voiceMap()->GetBankRecord(bank)->voiceCount - 1;
        model.GetNthDisplayBank(bank);
        model.GetVoiceName(bank, last);
        model.SetVoiceName(bank, last, "A name that is too long");
        if (const auto block = model.GetVoiceData(bank, last, last))
            model.SetVoiceData(bank, 0, *block);
        model.MoveVoices(bank, 0, 0, last);
        model.InitVoice(bank, last);
        model.MonitorVoice(bank, last, memory);
        memory.finishSending();
    }
    // Without any banks below() returns 0, so the calls that follow then name a bank that does not
    // exist.
    const int bank = choices.below(model.voiceMap()->GetBankCount());
    memory.useVoice(bank, 0);
    memory.editParameters(*model.voiceMap());
    // Follows editParameters(), so what is stored and sent holds the limits that were set last.
    model.StoreEditBuffer(bank, 0);
    model.SendCurrentVoice(memory);
    memory.finishSending();
}

/// The instrument goes by the shipped templates, so its answers may no longer fit.
void transfer(FuzzedMemory& memory, Choices& choices)
{
    // Receiving may lead to more requests and so to more answers. The limit ends a transfer that
    // would go on forever.
    constexpr int EnoughAnswers = 200;

    CSynthMemory& model = memory.model;
    if (choices.oneIn(4)) {
        model.SendUserVoiceBulk(choices.below(Entries), memory);
        memory.finishSending();
    }
    const auto receive = [&] {
        for (int n = 0; n < EnoughAnswers && !memory.answers.empty(); ++n)
            model.ReceiveMidi(memory.takeAnswer(), false);
        // A transfer whose answers did not fit may still be waiting. It is stopped so that the
        // next request starts afresh.
        memory.stopTransfers();
    };
    model.RequestMultiBulk(memory, NoTransmitInterval);
    receive();
    model.RequestCurrentVoiceBulk(memory, NoTransmitInterval);
    receive();
    model.RequestUserVoiceBulk(choices.below(Entries), memory, 1);
    receive();
    model.RequestPresetVoiceBulk(memory, NoTransmitInterval);
    receive();
}

void saveAndLoad(FuzzedMemory& memory, Choices& choices)
{
    const QString path = installation().filePath("saved.n2q");
    // A model on damaged templates may fail to save, and then there is nothing to read back.
    if (!memory.model.FileSave(path))
        return;
    memory.model.FileOpen(path);
    if (const auto file = memory.model.LoadImportFile(path)) {
        const int bank = choices.below(Entries);
        // As in useVoices(), this is -1 if the bank has no voices in the file.
        const int last = file->VoiceCount(bank) - 1;
        file->VoiceName(bank, last);
        file->CopyVoiceToModel(bank, last, bank, 0, true);
        memory.model.MonitorImportVoice(*file, bank, last, memory);
        memory.finishSending();
    }
}

void requireEmptyAfterRefusal(MapMode mode)
{
    // The model shows a refused template as a null map, which cannot be examined. The same
    // template is therefore loaded again into a map that can.
    CPrmCtrl map;
    require(!map.Load(mode) && map.memory().GetBlockCount() == 0 && map.GetBankCount() == 0,
            "a refused template leaves the map empty");
}

void loadAndUse(Choices& choices)
{
    // Built for each input, after the template was edited, where the other harnesses keep one for
    // the whole run. Damaged also turns off the check of what is sent.
    FuzzedMemory memory(FuzzedMemory::Templates::Damaged);
    if (!memory.model.multiMap())
        return requireEmptyAfterRefusal(MapMode::Multi);
    // Runs before the voice map is looked at, so the multi is used even when the voice template
    // was refused.
    useMulti(memory, choices);
    if (!memory.model.voiceMap())
        return requireEmptyAfterRefusal(MapMode::Voice);
    useVoices(memory, choices);
    transfer(memory, choices);
    saveAndLoad(memory, choices);
    if (choices.oneIn(4))
        SurfacePlayer(memory.model).tour();

    // File > New reads the multi's template into the map that exists.
    if (choices.oneIn(8))
        memory.model.CreateMemoryMaps();
}

} // namespace

void fuzz(Choices& choices)
{
    // The three lists are static, so they are set up with the first input, before any template has
    // been edited.
    static const EditedTemplate multi("QFRAZAVAV6.tpm");
    static const EditedTemplate voices("RAZAVAV6(Voice)/QDRAZAVAV6.tpm");
    static const EditedTemplate others[] = {EditedTemplate("PlugIn/XRB340-GH.tpm"),
                                            EditedTemplate("PlugIn/XRB340-GH.ini"),
                                            EditedTemplate("parts.ini")};

    // One time in eight one of the other files is chosen, and the rest is shared evenly: 7/16 each
    // for the voices and the multi. Past the end of the input it is the multi.
    const EditedTemplate& edited = choices.oneIn(8)   ? choices.oneOf(others)
                                   : choices.oneIn(2) ? voices
                                                      : multi;
    edited.edit(choices);
    loadAndUse(choices);
    // The installation is shared by the whole process, so without this the next input would start
    // from the damage of this one.
    edited.restore();
}
