/*
 * Pins the byte layout of saved documents and checks which files and templates can be opened. The
 * tests work on a LoadedMaps, some with changed templates: they save filled maps and compare
 * slices of the file with them, or write a prepared file, open it and compare the maps afterwards.
 * Offsets are written out as numbers, so a layout that shifts in both saving and opening still
 * fails here.
 */
#include "files/converters/file_converter.h"
#include "files/library_file.h"
#include "model/midi/message_builder.h"
#include "platform/system/files.h"
#include "tests/files/loaded_maps.h"
#include "tests/files/sample_files.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Length of the voice image at the front. In a multi document the multi's container follows it,
// which puts the multi's own data at 522624 + 512 = 523136.
constexpr std::size_t VoicesSize = 522624;

// Changes the first occurrence only. The old text must occur: otherwise find() gives npos and
// std::string::replace throws std::out_of_range, so a stale edit cannot pass unnoticed.
std::string replaced(std::string text, const std::string& old, const std::string& replacement)
{
    return text.replace(text.find(old), old.size(), replacement);
}

TEST(Layouts, ShippedDocumentHasEverythingInItsPlace)
{
    LoadedMaps maps;
    maps.fill(1);
    const Bytes document = maps.save(maps.multi);

    // Bank 1 starts at 39712 + 122880 = 162592 and takes 960 bytes a voice, of which 948 are
    // compared. Banks 2 and 4 follow the same rule with steps of 5072 and 352.
    EXPECT_EQ(slice(document, 162592 + 960 * 127, 948), maps.voice(1, 127));
    EXPECT_EQ(slice(document, 286528 + 5072 * 31, 4134), maps.voice(2, 31));
    EXPECT_EQ(slice(document, 477536 + 352, 349), maps.voice(4, 1));

    // Voice 1 of bank 4 is entry 65 in its list of names, behind the 64 voices of bank 3. The root
    // also counts banks 0 to 2, which makes it entry 353 there.
    const Bytes name = resized(bytesOf("1 4 1     "), 16);
    EXPECT_EQ(slice(document, 9888 + 32 * 65, 16), name);
    const std::size_t rootEntry = 16032 + 64 + 32 * (128 + 128 + 32 + 65);
    EXPECT_EQ(slice(document, rootEntry + 16, 16), name);
    EXPECT_EQ(document[rootEntry + 12], maps.voices.GetVoiceHeaderData(2, 4, 2, 1).value().at(0));

    EXPECT_EQ(slice(document, VoicesSize + 512, 101), slice(maps.state().multi, 0, 101));
    EXPECT_EQ(slice(document, 524672, 46), bytesOf("mutesolo:6F1C52A8-93D4-4B7E-A05B-2E8C71D9F364|"));
    // Two characters a part, mute before solo. With seed 1, part 2 is muted (M at 4), part 3 is
    // solo (S at 7) and part 11 is both (MS at 22).
    EXPECT_EQ(slice(document, 524672 + 46, 32), bytesOf("....M..S..M....SM.....MS....M..S"));
}

TEST(Layouts, ContainerFollowsTheDataOffsetsOfTheOpenedFile)
{
    LoadedMaps maps;
    maps.fill(1);
    Bytes document = maps.save(maps.voices);
    const Bytes second = maps.voice(2, 1);
    constexpr int FirstDrumOffset = 285472 + 32 + 8;
    // Entry 0 of bank 2 gets the offset of entry 1, so both lead to the same data. The expected
    // voice was read earlier because Open() replaces the contents of the map.
    put(document, FirstDrumOffset, slice(document, FirstDrumOffset + 32, 4));

    ASSERT_TRUE(CLibraryFile(maps.voices, maps.write("moved", document)).Open());
    EXPECT_EQ(maps.voice(2, 0), second);
}

TEST(Layouts, ContainerKeepsTheReferenceBytesAndGetsACompanion)
{
    LoadedMaps maps({"", ContainerMulti});
    maps.fill(1);
    const Bytes document = maps.save(maps.multi, "song.old.n4q");
    // The first NAME in the catalogue has the offset -1, the second points at 40. Following the
    // second would disturb these filler bytes.
    EXPECT_EQ(slice(document, VoicesSize + 40, 80), Bytes(80, 0x55))
        << "the chunk of names is marked as absent";
    EXPECT_EQ(slice(document, VoicesSize + 120, 16), resized(bytesOf("1 0 0     "), 16));

    // The companion has the same voices in front, but the nine bytes of init.xyz in place of the
    // container. Its name keeps only what precedes the first dot: song.old.n4q goes with song.xyz.
    Bytes companion = resized(document, VoicesSize + 9);
    put(companion, VoicesSize, bytesOf("companion"));
    EXPECT_TRUE(readFile(maps.installation.filePath("song.xyz")) == companion);
    EXPECT_TRUE(maps.save(maps.multi, "other.xyz") == document)
        << "the companion must not replace the document";
}

TEST(Layouts, FlatImageHasItsHeadersAndDirectoryAndAcceptsOlderHeaders)
{
    LoadedMaps maps({FlatVoices, ""});
    maps.fill(1);
    Bytes image = maps.save(maps.voices);
    EXPECT_EQ(slice(image, 0, 16), resized(bytesOf("FLAT 3"), 16));
    EXPECT_EQ(slice(image, 16, 16), resized(bytesOf("VOICES"), 16));
    // The directory repeats the first 32 bytes of a voice. In the data area the rest of the 5072
    // bytes is zero.
    EXPECT_EQ(slice(image, 608 + 8192 + 32 * 31, 32), slice(maps.voice(2, 31), 0, 32));
    EXPECT_EQ(slice(image, 286528 + 5072 * 31, 5072), resized(maps.voice(2, 31), 5072));

    const CLibraryFile file(maps.voices);
    // These 31 bytes run across both 16-byte header fields. OLD, one of the extra headers in the
    // template, has to match only the beginning; FLAT 1 is in neither list.
    put(image, 0, bytesOf("OLDER, and another voice header"));
    EXPECT_TRUE(file.accepts(image));
    put(image, 0, bytesOf("FLAT 1"));
    EXPECT_FALSE(file.accepts(image));
}

TEST(Layouts, TemplatesOfTheNewerInstrumentOpenEveryOlderFormat)
{
    // Only bank 0 gets the step of 952, so voice 127 of that bank is expected at 8192 + 952 * 127.
    std::string v9q = replaced(FlatVoices, "fileSize=522624", "fileSize=551424");
    v9q = replaced(v9q, "mem_offset=39712", "mem_offset=8192");
    LoadedMaps maps({replaced(v9q, "0=0,128,0,960,0", "0=0,128,0,952,0"), ""});

    for (const Bytes& file : {v2qFile(), v6qFile(), noise(VoicesSize, 7)}) {
        Bytes converted(551424);
        ASSERT_TRUE(FindConverter(file, converted));
        ASSERT_TRUE(CLibraryFile(maps.voices, maps.write("old", file)).Open());
        // A converted byte above 7F is kept as the instrument would be sent it.
        Bytes expected = slice(converted, 8192 + 952 * 127, 948);
        copyAsSent(expected, expected);
        EXPECT_EQ(maps.voice(0, 127), expected);
    }

    const MuteSoloTrailer switches = {0x0001, 0x8000};
    Bytes n2q = noise(524750, 3);
    // The trailer takes the last 78 bytes: 524672 + 46 + 32 = 524750.
    put(n2q, 524672, BuildTrailer(switches));
    ASSERT_TRUE(CLibraryFile(maps.multi, maps.write("old.n2q", n2q)).Open());
    EXPECT_EQ(slice(maps.voice(0, 1), 0, 20), slice(n2q, 39712 + 960, 20));
    EXPECT_EQ(slice(maps.state().multi, 0, 20), slice(n2q, VoicesSize + 512, 20));
    EXPECT_EQ(maps.state().switches, switches);
}

TEST(Layouts, BrokenTemplateNeitherSavesNorOpens)
{
    // Each case spoils one thing. Bank 5 normally ends at 39712 + 460352 + 64 * 352 = 522592; a
    // step of 353 moves that to 522656, beyond the 522624 bytes of the image. A step of 348 is
    // shorter than the 349 bytes of such a voice. Entry 45 would start at 136 + 32 + 32 * 45 =
    // 1608, behind the 1600 bytes of the reference.
    const struct {
        const char* name;
        TemplateChanges changes;
    } cases[] = {
        {"extension missing",
         {replaced(FlatVoices, "fileSize", "ex_extensions_size=2\n0=v2q\nfileSize"), ""}},
        {"voice data missing", {replaced(FlatVoices, "5=5,64,460352,352,2", ""), ""}},
        {"record beyond the image", {replaced(FlatVoices, "460352,352", "460352,353"), ""}},
        {"records overlap", {replaced(FlatVoices, "460352,352", "460352,348"), ""}},
        {"blocks of another kind", {replaced(FlatVoices, "246816,5072,1", "246816,5072,0"), ""}},
        {"directory beyond the image", {replaced(FlatVoices, "mem_offset=608", "mem_offset=522000"), ""}},
        {"reference missing", {"", replaced(ContainerMulti, "EMPTY", "none")}},
        {"no such chunks", {"", replaced(ContainerMulti, "0=0,0", "0=1,0")}},
        {"entry beyond the reference", {"", replaced(ContainerMulti, "0=0,0", "0=0,45")}},
    };
    for (const auto& c : cases) {
        // A new installation for each case, so a file found at the path can only come from this
        // Save().
        LoadedMaps maps(c.changes);
        const QString path = maps.installation.filePath("song.n4q");
        EXPECT_FALSE(CLibraryFile(maps.multi, path).Save()) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
        EXPECT_FALSE(CLibraryFile(maps.multi, maps.write("empty", {})).Open()) << c.name;
    }
}

} // namespace
