/*
 * Sets up a voice map and a multi map on a temporary installation and moves their contents to and
 * from files. The constructor puts replacement sections into the templates before the maps load
 * them. After that, fill() gives reproducible contents, save() and write() produce files, and
 * voice() and state() copy out what the maps hold for comparison.
 */
#include "tests/files/loaded_maps.h"

#include "files/library_file.h"
#include "platform/system/files.h"
#include "tests/files/sample_files.h"

#include <gtest/gtest.h>

// A voice data line holds the bank, its number of voices, the offset from mem_offset, the step
// from voice to voice and the kind of block. Bank 2 thus starts at 39712 + 246816 = 286528.
// Directory lines stop after the offset, which counts from 608, and their step is directorySize.
const std::string FlatVoices = R"(
[libraryfile_Com]
file_extension=v7q
file_filter_w=
file_filter_r=
fileSize=522624
fileFormat=kvdn
[libraryfile_Header]
mem_offset=0
mem_size=16
header=FLAT 3,ignored
ex_header_size=2
0=FLAT 2
1=OLD
[libraryfile_VoiceHeader]
mem_offset=16
mem_size=16
header=VOICES
[libraryfile_Directory]
mem_offset=608
mem_size=15424
directorySize=32
size=6
0=0,128,0
1=1,128,4096
2=2,32,8192
3=3,64,9216
4=4,64,11264
5=5,64,13312
[library_Voice_Data]
mem_offset=39712
mem_size=482880
size=6
0=0,128,0,960,0
1=1,128,122880,960,0
2=2,32,246816,5072,1
3=3,64,415296,352,2
4=4,64,437824,352,2
5=5,64,460352,352,2
)";

// DataFile and DuplicateFile name the reference and the companion, both of which the constructor
// writes into the template's folder.
const std::string ContainerMulti = R"(
[libraryfile_Com]
file_extension=n4q
file_filter_w=
file_filter_r=
fileSize=0
fileFormat=KVDN
[KVDN_Format]
DataFile=EMPTY.box
DuplicateFile=init.xyz
FileHeaderSize=7
ChunkInformationSize=33
[KVDN_CHUNK_INFO]
root=Multi,ROOT,0
size=1
0=NAME,DATA
[KVDN_DATA_INFO]
size=1
0=0,0
)";

namespace {

const QString Folder = "ZEVOVIRI/RAZAVAV6/";
constexpr int UserBanks = 6;

// Builds the reference container: a catalogue of identifiers with big-endian offsets, and a single
// data offset. What is left at 0x55 shows a test which bytes saving did not touch.
Bytes emptyMultiContainer()
{
    Bytes image(1600, 0x55);
    const struct {
        const char* id;
        int offset;
    } catalogue[] = {{"NAME", -1}, {"NAME", 40}, {"ROOT", 40}, {"DATA", 136}};
    // Four entries of 8 bytes fill 8 to 39, so the catalogue ends just where ROOT begins.
    int position = 8;
    for (const auto& [id, offset] : catalogue) {
        put(image, position, bytesOf(id));
        put(image, position + 4, IntToBigEndian(offset, 4));
        position += 8;
    }
    // The offset field of the first DATA entry, behind a head of 32 bytes: 136 + 32 + 8 = 176.
    put(image, 136 + 32 + 8, IntToBigEndian(64, 4));
    return image;
}

/// Of two sections with one name, the first counts.
void prepend(const TemporaryInstallation& installation, const QString& name, const std::string& sections)
{
    // The old text is read in full before write() replaces the file. Empty sections leave the
    // template as it was.
    installation.write(
        name, withSectionsInFront(toByteArray(readFile(installation.filePath(name)).value()), sections));
}

void fillVoice(CPrmCtrl& map, int bank, int voice, unsigned seed)
{
    // Banks are 200 apart and seeds 10000, so the user voices get different noise: seed 1, bank 2,
    // voice 31 gives 10431. The multi is filled as bank 0, voice 0, and so starts with the same
    // bytes as that voice.
    Bytes image = noise(map.GetVoiceData(bank, voice).size(), seed * 10000 + bank * 200 + voice);
    put(image, 0,
        bytesOf(QString("%1 %2 %3").arg(seed).arg(bank).arg(voice).leftJustified(10).toStdString()));
    EXPECT_TRUE(map.SetVoice(bank, image, bank, voice));
}

} // namespace

LoadedMaps::LoadedMaps(const TemplateChanges& changes)
{
    // The templates and the files they name must be in place before Load(). The installation is
    // declared ahead of the maps and therefore outlives them.
    prepend(installation, Folder + "RAZAVAV6(Voice)/QDRAZAVAV6.tpm", changes.voices);
    prepend(installation, Folder + "QFRAZAVAV6.tpm", changes.multi);
    write(Folder + "empty.box", emptyMultiContainer());
    write(Folder + "init.xyz", bytesOf("companion"));

    EXPECT_TRUE(multi.Load(MapMode::Multi));
    EXPECT_TRUE(voices.Load(MapMode::Voice));
    multi.setVoiceMap(&voices);
}

void LoadedMaps::fill(unsigned seed)
{
    for (int bank = 0; bank < UserBanks; ++bank) {
        for (int voice = 0; voice < voices.GetBankRecord(bank)->voiceCount; ++voice)
            fillVoice(voices, bank, voice, seed);
    }
    fillVoice(multi, 0, 0, seed);
    // Seed 1 mutes parts 2, 5, 8, 11 and 14 and sets 3, 7, 11 and 15 to solo. The pattern repeats
    // for seeds that are 12 apart.
    for (int part = 0; part < MuteSoloTrailer::PartCount; ++part) {
        multi.SetPartMute(part, (part + seed) % 3 == 0, false);
        multi.SetPartSolo(part, (part + seed) % 4 == 0, false);
    }
}

LoadedMaps::State LoadedMaps::state() const
{
    State state;
    // Runs until a bank has no record, so banks that fill() leaves alone are compared as well.
    for (int bank = 0; const auto record = voices.GetBankRecord(bank); ++bank) {
        for (int index = 0; index < record->voiceCount; ++index)
            state.voices.push_back(voice(bank, index));
    }
    state.multi = toBytes(multi.GetVoiceData(0, 0));
    for (int part = 0; part < MuteSoloTrailer::PartCount; ++part) {
        state.switches.mutes[part] = multi.IsPartMute(part);
        state.switches.solos[part] = multi.IsPartSolo(part);
    }
    return state;
}

Bytes LoadedMaps::voice(int bank, int voice) const
{
    return toBytes(voices.GetVoiceData(bank, voice));
}

QString LoadedMaps::write(const QString& name, ByteView contents) const
{
    return installation.write(name, toByteArray(contents));
}

Bytes LoadedMaps::save(CPrmCtrl& map, const QString& name) const
{
    // ASSERT_TRUE would need a function that returns void. If no file was written, value() throws
    // below and ends the test.
    EXPECT_TRUE(CLibraryFile(map, installation.filePath(name)).Save());
    return readFile(installation.filePath(name)).value();
}
