// Documents of every generation: opened, imported from, and converted.

#include "files/converters/file_converter.h"
#include "files/converters/n2q_to_n3q.h"
#include "files/converters/v7q_image.h"
#include "files/converters/v7q_to_v9q.h"
#include "files/library_file.h"
#include "model/map/memory_map.h"
#include "platform/system/files.h"
#include "tests/files/sample_files.h"
#include "tests/fuzz/byte_edits.h"
#include "tests/fuzz/fuzzed_memory.h"
#include "tests/fuzz/memory_snapshot.h"
#include "tests/support/temporary_installation.h"

namespace {

constexpr char FileName[] = "document";
constexpr int UserBanks = 6;
constexpr int LargestBank = 128;

// Keeps one model and a few sound documents for all runs. Each run damages a copy of a document,
// then either converts it in memory or writes it to the single path and opens or imports it there.
class DocumentFuzzer {
public:
    DocumentFuzzer();
    void run(Choices& choices);

private:
    void open(Choices& choices);
    void saveAndOpenAgain();
    void import(Choices& choices);

    FuzzedMemory m_memory;
    CSynthMemory& m_model = m_memory.model;
    // Initialised before the constructor's body runs, so it holds the contents from before
    // scrambling. The members depend on this order of declaration: memory, model, snapshot.
    const MemorySnapshot m_startUp{m_model};
    const QString m_path = installation().filePath(FileName);
    std::vector<Bytes> m_documents;
};

/// Also into the newer formats, which the shipped templates never ask for.
void convert(ByteView document, Choices& choices)
{
    constexpr std::size_t MultiSize = 2048;
    constexpr std::size_t V9qSize = CV7QToV9QConverter::TargetSize;
    constexpr std::size_t Sizes[] = {v7q::ImageSize, V9qSize,
                                     V9qSize + MultiSize + CN2QToN3QConverter::Padding};

    // The size of the target selects the format asked for. The filler of 0x55 reveals a converter
    // that writes something and then refuses.
    const Bytes before(choices.oneOf(Sizes), 0x55);
    Bytes target = before;
    require(FindConverter(document, target) || target == before, "a refused conversion writes nothing");
}

DocumentFuzzer::DocumentFuzzer()
{
    scramble(m_model);
    require(m_model.FileSave(m_path), "a document can be saved");
    const Bytes multi = readFile(m_path).value();
    // The multi is listed twice and is drawn in two of five cases. Its first part alone serves as
    // a voice document.
    m_documents = {multi, multi, slice(multi, 0, v7q::ImageSize), v2qFile(), v6qFile()};
}

void DocumentFuzzer::run(Choices& choices)
{
    Bytes document = choices.oneOf(m_documents);
    editBytes(document, choices, landmarksOfDocument(document));
    if (choices.oneIn(4))
        return convert(document, choices);

    installation().write(FileName, toByteArray(document));
    // Undoes what the previous run opened or copied; the checks below compare with this state.
    m_startUp.restore(m_model);
    choices.oneIn(3) ? import(choices) : open(choices);
}

void DocumentFuzzer::open(Choices& choices)
{
    // Damage need not lead to a refusal, so both results are accepted. What counts is that a
    // refusal leaves no half-read document in the model.
    if (!m_model.FileOpen(m_path))
        return require(m_startUp.matches(m_model), "a refused document changes nothing");
    if (choices.oneIn(4))
        saveAndOpenAgain();

    m_memory.showParameters(*m_model.multiMap());
    m_memory.showParts();
    m_model.SendMultiBulk(m_memory);
    m_memory.finishSending();
    // The voice number may exceed the size of the bank: 127 can meet a bank of only 32 voices.
    const int bank = choices.below(UserBanks);
    m_memory.useVoice(bank, choices.below(LargestBank));
}

void DocumentFuzzer::saveAndOpenAgain()
{
    require(m_model.FileSave(m_path), "what was opened can be saved");
    const MemorySnapshot saved(m_model);
    // Without going back first, a FileOpen() that reported success and did nothing would pass the
    // comparison.
    m_startUp.restore(m_model);
    require(m_model.FileOpen(m_path) && saved.matches(m_model), "what was saved comes back");
}

void DocumentFuzzer::import(Choices& choices)
{
    const auto file = m_model.LoadImportFile(m_path);
    if (file)
        file->fillMissingVoices(choices.oneOf(std::array{ImportType::V7Q, ImportType::V6Q, ImportType::V2Q}));
    // Has to come before CopyVoiceToModel(), which may change the model. It covers refused files
    // as well as those whose missing voices were filled in.
    require(m_startUp.matches(m_model), "reading a file for import changes nothing");
    if (!file)
        return;

    const int bank = choices.below(UserBanks);
    // The loop includes the count itself, and so asks for one name behind the last voice.
    for (int voice = 0; voice <= file->VoiceCount(bank); ++voice)
        file->VoiceName(bank, voice);
    const int voice = choices.below(LargestBank);
    m_model.MonitorImportVoice(*file, bank, voice, m_memory);
    m_memory.finishSending();

    const int target = choices.below(UserBanks);
    if (file->CopyVoiceToModel(bank, voice, target, 0, choices.oneIn(2)))
        m_memory.useVoice(target, 0);
    else
        require(m_startUp.matches(m_model), "a voice that is refused changes nothing");
}

} // namespace

void fuzz(Choices& choices)
{
    // Built on the first call, because scrambling and saving the sample documents is needed only
    // once.
    static DocumentFuzzer fuzzer;
    fuzzer.run(choices);
}
