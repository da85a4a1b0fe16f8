/*
 * Checks that library files and host images bring back the voices and the multi they were written
 * from, and that refused ones change nothing. The fixture writes state 1 as a document and as host
 * images and then fills the memory with state 2, so a test can tell whether reading restored
 * `saved` or left `before` in place. Its tests run for three memory layouts, which differ in the
 * multi's size and in whether a trailer with the part switches follows it. A separate test makes a
 * save fail by limiting the file size.
 */
#include "files/converters/file_converter.h"
#include "files/host_images.h"
#include "platform/system/files.h"
#include "tests/files/loaded_maps.h"
#include "tests/files/sample_files.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <tuple>

namespace {

// The voices come first in a document and have this size in all three layouts.
constexpr std::size_t VoicesSize = 522624;

// The name becomes part of the test names, through PrintTo and PrintToStringParamName, so it may
// hold just letters, digits and underscores.
struct Layouts {
    const char* name;
    bool flatVoices;
    bool flatMulti;
};

void PrintTo(const Layouts& layouts, std::ostream* out)
{
    *out << layouts.name;
}

/// Starts with one state saved in `document`, and another in the memory.
class Documents : public testing::TestWithParam<Layouts>, public LoadedMaps {
protected:
    // GetParam can be used for the base class already, since GoogleTest sets the parameter before
    // it creates the fixture.
    Documents()
        : LoadedMaps({GetParam().flatVoices ? FlatVoices : "", GetParam().flatMulti ? "" : ContainerMulti})
    {
        fill(1);
        saved = state();
        document = save(multi);
        QDataStream out(&hostImages, QIODevice::WriteOnly);
        EXPECT_TRUE(writeHostImages(multi, out));
        // A container multi is saved without a trailer, so its switches are lost and come back in
        // their default state.
        if (!GetParam().flatMulti)
            saved.switches = {};

        // Has to come after both writes, which take their bytes from the memory.
        fill(2);
        before = state();
    }

    bool open(ByteView contents) { return CLibraryFile(multi, write("opened", contents)).Open(); }

    // An empty result means that the images were refused. A successful read does not change the
    // memory either; that takes ApplyToModel.
    std::optional<LibraryContents> readFromHost(ByteView contents)
    {
        QDataStream in(toByteArray(contents));
        return readHostImages(multi, in);
    }

    // A flat multi takes 2048 bytes plus a trailer of 78, a container 1600 and no trailer.
    const std::size_t multiSize = GetParam().flatMulti ? 2048 : 1600;
    const std::size_t trailerSize = GetParam().flatMulti ? 78 : 0;
    State saved;
    State before;
    Bytes document;
    QByteArray hostImages;
};

INSTANTIATE_TEST_SUITE_P(, Documents,
                         testing::Values(Layouts{"Shipped", false, true}, Layouts{"BothFlat", true, true},
                                         Layouts{"BothContainers", false, false}),
                         testing::PrintToStringParamName());

TEST_P(Documents, SaveOpenSaveGivesTheSameBytes)
{
    EXPECT_EQ(document.size(), VoicesSize + multiSize + trailerSize);
    ASSERT_TRUE(open(document));
    EXPECT_TRUE(state() == saved);

    // The longer file is there before the save, so old bytes left beyond the new end would show.
    write("longer", Bytes(600000));
    EXPECT_TRUE(save(multi, "longer") == document);
    EXPECT_TRUE(save(voices) == resized(document, VoicesSize));
}

TEST_P(Documents, WithoutATrailerNoPartIsMutedOrSoloed)
{
    saved.switches = {};
    const std::size_t end = VoicesSize + multiSize;
    // In turn no trailer, four stray bytes, and 78 bytes with a damaged one among them. The file
    // opens each time, and the switches fall back to their defaults.
    for (const Bytes& contents : {resized(document, end), resized(document, end + 4),
                                  damaged(resized(document, end + 78), end + 44)}) {
        fill(2);
        ASSERT_TRUE(open(contents));
        EXPECT_TRUE(state() == saved);
    }
}

TEST_P(Documents, VoiceDocumentLeavesTheMultiAndItsSwitchesAlone)
{
    const QString path = write("voices.v7q", resized(document, VoicesSize));
    // A file that ends after the voices is a complete document, whichever of the two maps opens
    // it.
    for (CPrmCtrl* map : {&multi, &voices}) {
        fill(2);
        ASSERT_TRUE(CLibraryFile(*map, path).Open());
        EXPECT_TRUE(state() == (State{saved.voices, before.multi, before.switches}));
    }
}

TEST_P(Documents, DamagedFileIsRefusedAndChangesNothing)
{
    std::vector<std::pair<std::string, Bytes>> cases = {
        {"voice header", damaged(document, 0)},
        {"multi header", damaged(document, VoicesSize)},
        {"header of a voice document", damaged(resized(document, VoicesSize), 0)},
        {"noise", noise(document.size(), 9)},
        {"noise like a voice document", noise(VoicesSize, 9)},
        {"zeros", Bytes(document.size())},
        {"old format with another header", damaged(v2qFile(), 0)},
    };
    // VoicesSize itself is not among the cuts, as a file of that length is a valid voice document.
    for (const std::size_t size :
         {0ul, 576ul, VoicesSize - 1, VoicesSize + 1, VoicesSize + 64, VoicesSize + multiSize - 1})
        cases.emplace_back("cut at " + std::to_string(size), resized(document, size));

    if (!GetParam().flatVoices) {
        constexpr int LastChunk = 448832;
        // The chunk has a header of 32 bytes and then 192 entries of 32 bytes, with the data
        // offset at byte 8 of an entry: 448832 + 32 + 191 * 32 + 8 = 454984.
        constexpr int LastDataOffset = LastChunk + 32 + 191 * 32 + 8;
        cases.emplace_back("end of the catalogue", damaged(document, 575));
        // The valid offset, from which the last case is one byte off. The extreme values test the
        // range check itself: 0x7FFFFFFF plus the chunk's start does not fit into an int, and -1
        // is stored as four bytes of 0xFF.
        const int lastOffset = BigEndianToInt(slice(document, LastDataOffset, 4));
        // Inside the image, but at no record: the chunk's own header, or across the end of the record before.
        for (const int offset : {int(VoicesSize) - LastChunk - 348, 0x7FFFFFFF, -1, 0, lastOffset - 1}) {
            cases.emplace_back("data offset " + std::to_string(offset), document);
            put(cases.back().second, LastDataOffset, IntToBigEndian(offset, 4));
        }
    }
    if (!GetParam().flatMulti)
        cases.emplace_back("data offset of the multi", damaged(document, VoicesSize + 176));

    for (const auto& [name, contents] : cases) {
        EXPECT_FALSE(open(contents)) << name;
        EXPECT_TRUE(state() == before) << name;
    }
    EXPECT_FALSE(CLibraryFile(multi, installation.filePath("missing")).Open());
    EXPECT_FALSE(CLibraryFile(voices, write("cut", resized(document, VoicesSize - 1))).Open());
}

TEST_P(Documents, OldVoiceFileIsImportedButNotOpened)
{
    for (const Bytes& old : {v2qFile(), v6qFile()}) {
        EXPECT_FALSE(open(old));
        EXPECT_TRUE(state() == before);
    }

    Bytes converted(VoicesSize);
    ASSERT_TRUE(FindConverter(v2qFile(), converted));
    CLibraryFile file(voices, write("old.v2q", v2qFile()));
    // Import keeps the converted voices in the file object, where VoiceData finds them, and leaves
    // the memory alone.
    ASSERT_TRUE(file.Import());
    for (const auto& [bank, number, offset] :
         {std::tuple{0, 127, 39712 + 960 * 127}, {5, 63, 500064 + 352 * 63}}) {
        const ByteView record = file.VoiceData(bank, number).value().data;
        EXPECT_EQ(toBytes(record), slice(converted, offset, record.size()));
    }
    EXPECT_TRUE(state() == before);
}

TEST_P(Documents, HostImagesChangeNothingUntilTheyAreApplied)
{
    const ByteView bytes = viewOf(hostImages);
    // Each image is preceded by its size in four bytes, the highest first.
    EXPECT_EQ(slice(bytes, 0, 4), IntToBigEndian(VoicesSize, 4));
    EXPECT_EQ(slice(bytes, 4 + VoicesSize, 4), IntToBigEndian(multiSize, 4));

    QDataStream in(hostImages + "what follows");
    const std::optional<LibraryContents> contents = readHostImages(multi, in);
    ASSERT_TRUE(contents);
    // The reader stops right after its own data, so that a host can keep more in the same stream.
    EXPECT_EQ(in.device()->readAll(), "what follows");
    EXPECT_EQ(contents->TrailerMissing(), !GetParam().flatMulti);
    EXPECT_TRUE(state() == before);

    CLibraryFile(multi).ApplyToModel(*contents);
    // Without a trailer, the contents say nothing about the switches, and the caller has to bring
    // them to their defaults.
    if (contents->TrailerMissing())
        multi.RefreshPartSwitches();
    EXPECT_TRUE(state() == saved);
}

TEST_P(Documents, DamagedHostImagesAreRefused)
{
    const Bytes whole = toBytes(viewOf(hostImages));
    const std::size_t second = 4 + VoicesSize;
    const std::size_t end = second + 4 + multiSize;
    EXPECT_TRUE(readFromHost(resized(whole, end))) << "the trailer may be missing";

    // A trailer may be absent but not cut short: in the flat layouts, the last size takes one byte
    // off it. This is stricter than for files, which open even with four stray bytes there.
    for (const std::size_t size : {0ul, 3ul, second - 1, second, second + 4, end - 1, whole.size() - 1})
        EXPECT_FALSE(readFromHost(resized(whole, size))) << "cut at " << size;
    // Bytes 0 and 3 belong to the first size and 4 begins the voices; `second` begins the other
    // size and `second + 4` the multi.
    for (const std::size_t offset : {0ul, 3ul, 4ul, second, second + 4})
        EXPECT_FALSE(readFromHost(damaged(whole, offset))) << "damaged at " << offset;
    EXPECT_TRUE(state() == before);
}

TEST_P(Documents, BareImagesAreCheckedToo)
{
    const Bytes bare = resized(document, VoicesSize + multiSize);
    EXPECT_EQ(bareHostImagesSize(multi), bare.size());
    for (const Bytes& bytes : {resized(bare, bare.size() - 1), damaged(bare, 0), damaged(bare, VoicesSize)})
        EXPECT_FALSE(readBareHostImages(multi, bytes));

    CLibraryFile(multi).ApplyToModel(readBareHostImages(multi, bare).value());
    // Bare images have neither sizes nor a trailer, so the switches remain those of state 2.
    EXPECT_TRUE(state() == (State{saved.voices, saved.multi, before.switches}));

    QBuffer device;
    device.open(QIODevice::ReadWrite);
    CLibraryFile file(voices);
    ASSERT_TRUE(file.WriteToDevice(device));
    // Changes the voices once more, so that the last comparison cannot succeed without a read.
    // Reading starts at the device's position, and from byte 1 on there is no valid image.
    fill(2);
    device.seek(1);
    EXPECT_FALSE(file.ReadFromDevice(device));
    device.seek(0);
    EXPECT_TRUE(file.ReadFromDevice(device));
    EXPECT_TRUE(state().voices == saved.voices);
}

TEST(Saving, RunningOutOfSpaceKeepsTheOldFile)
{
    LoadedMaps maps;
    const Bytes old = maps.save(maps.multi, "song.n4q");
    const QString path = maps.installation.filePath("song.n4q");
    const QStringList files = QDir(maps.installation.path()).entryList();
    maps.fill(1);

    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // One byte less than the old file has. The hard limit stays, so that the soft one can be
    // raised again afterwards.
    const rlimit tight = {old.size() - 1, limit.rlim_max};
    // SIGXFSZ would end the process by default; when it is ignored, the write fails with an error
    // instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool saved = CLibraryFile(maps.multi, path).Save();
    // The limit applies to the whole process, so it is lifted before the checks.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(readFile(path) == old);
    // A failed save may not leave a temporary file behind either.
    EXPECT_EQ(QDir(maps.installation.path()).entryList(), files);
}

} // namespace
