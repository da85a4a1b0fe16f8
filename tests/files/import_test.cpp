/*
 * Checks how voices from another file get into the memory: Import reads the file into a
 * CLibraryFile, which then offers names and data, and CopyVoiceToModel puts a single voice into
 * the memory. For old formats, fillMissingVoices follows Import and supplies initial voices where
 * the format has none. The fixtures run with flat and with container voices, the last one also
 * with another block order.
 */
#include "files/library_file.h"
#include "tests/files/loaded_maps.h"
#include "tests/files/sample_files.h"

#include <gtest/gtest.h>

namespace {

// Neither case nor a dot matters: "an4q" counts as 3. Types 4 and 5 are recognised but cannot be
// imported, and a name that is unknown or too short gives -1.
TEST(ImportTypes, GoByTheLastThreeCharacters)
{
    const std::pair<const char*, int> cases[] = {
        {"a.v2q", 0}, {"a.v4q", 1}, {"a.N5Q", 2},  {"a.v2q.V7Q", 3}, {"an4q", 3},
        {"a.n3q", 4}, {"a.u7q", 5}, {"a.txt", -1}, {"7q", -1},
    };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(ImportFileType(name), ImportType(type)) << name;
        EXPECT_EQ(isImportable(ImportFileType(name)), type >= 0 && type <= 3) << name;
    }
}

class Import : public testing::TestWithParam<bool>, public LoadedMaps {
protected:
    explicit Import(const std::string& voiceChanges = "")
        : LoadedMaps({(GetParam() ? FlatVoices : "") + voiceChanges, ""})
    {
    }
};

INSTANTIATE_TEST_SUITE_P(, Import, testing::Bool(),
                         [](const auto& flat) { return flat.param ? "Flat" : "Container"; });

TEST_P(Import, ListsAndCopiesVoicesWithoutTouchingTheRest)
{
    fill(1);
    const Bytes drums = voice(2, 31);
    save(multi, "song.n4q");
    // The memory now differs from the file, so names and data from `file` cannot be taken from the
    // memory unnoticed.
    fill(2);
    const State before = state();

    CLibraryFile file(voices, installation.filePath("song.n4q"));
    EXPECT_EQ(file.VoiceCount(2), 0);
    ASSERT_TRUE(file.Import());
    EXPECT_EQ(file.VoiceCount(2), 32);
    EXPECT_EQ(file.VoiceName(2, 31), "1 2 31");
    EXPECT_EQ(toBytes(file.VoiceData(2, 31).value().data), drums);
    EXPECT_EQ(file.VoiceData(2, 31).value().blockList, 1);
    EXPECT_EQ(file.BankBlockAddress(1, 0), (PRM_ADDRESS{0, {0x46, 0, 0}}));

    // One past the last drum, a negative number, and banks on either side of the valid range.
    for (const auto& [bank, number] : {std::pair{2, 32}, {2, -1}, {6, 0}, {-1, 0}}) {
        EXPECT_TRUE(file.VoiceName(bank, number).isNull());
        EXPECT_FALSE(file.VoiceData(bank, number));
        EXPECT_FALSE(file.CopyVoiceToModel(bank, number, 2, 0));
    }
    EXPECT_FALSE(file.CopyVoiceToModel(2, 31, 0, 0)) << "another kind of voice";
    EXPECT_FALSE(file.CopyVoiceToModel(2, 31, 2, 32));
    // Compared before the one copy that succeeds, so it covers all the refused ones.
    EXPECT_TRUE(state() == before);

    EXPECT_TRUE(file.CopyVoiceToModel(2, 31, 2, 5));
    EXPECT_EQ(voice(2, 5), drums);
}

TEST_P(Import, VoicesThatAnOldFormatLacksAreInitialOnesUnderTheirOwnName)
{
    // Read before fill(2), which gives the voices in the memory other names.
    const QString initialNames[] = {voices.GetVoiceItemText(0, 1, 0, 0), voices.GetVoiceItemText(1, 2, 0, 0),
                                    voices.GetVoiceItemText(2, 5, 0, 0)};
    fill(2);
    const auto isInitial = [&](const CLibraryFile& file, int bank, int number) {
        return toBytes(file.VoiceData(bank, number).value().data) == toBytes(voices.GetInitVoiceData(bank));
    };

    CLibraryFile v2q(voices, write("old.v2q", v2qFile()));
    ASSERT_TRUE(v2q.Import());
    v2q.fillMissingVoices(ImportType::V2Q);
    // V2Q has no voices for bank 1 and just 16 drums, so drum 15 comes from the file and drum 16
    // is an initial one.
    EXPECT_TRUE(isInitial(v2q, 1, 0) && isInitial(v2q, 1, 127) && isInitial(v2q, 2, 16));
    EXPECT_FALSE(isInitial(v2q, 0, 127) || isInitial(v2q, 2, 15) || isInitial(v2q, 5, 0));
    EXPECT_EQ(v2q.VoiceName(1, 127), initialNames[0]);
    EXPECT_EQ(v2q.VoiceName(2, 16), initialNames[1]);

    Bytes file = v6qFile();
    // The first voice of bank 1 in a V6Q file. VoiceName drops the space at the end.
    put(file, 123136, bytesOf("Old Piano "));
    CLibraryFile v6q(voices, write("old.v6q", file));
    ASSERT_TRUE(v6q.Import());
    v6q.fillMissingVoices(ImportType::V6Q);
    EXPECT_TRUE(isInitial(v6q, 5, 0) && isInitial(v6q, 5, 63));
    EXPECT_FALSE(isInitial(v6q, 2, 31) || isInitial(v6q, 4, 63));
    EXPECT_EQ(v6q.VoiceName(5, 63), initialNames[2]);
    EXPECT_EQ(v6q.VoiceName(1, 0), "Old Piano");
}

class ImportInOtherOrder : public Import {
protected:
    ImportInOtherOrder()
        : Import(OtherNormalBlockOrder)
    {
    }
};

// GoogleTest instantiates tests by fixture class, so the derived one needs this as well.
INSTANTIATE_TEST_SUITE_P(, ImportInOtherOrder, testing::Bool(),
                         [](const auto& flat) { return flat.param ? "Flat" : "Container"; });

TEST_P(ImportInOtherOrder, AVoiceThatAnOldFormatLacksIsStillTheInitialOne)
{
    const QString initialName = voices.GetVoiceItemText(0, 1, 0, 0);
    CLibraryFile v2q(voices, write("old.v2q", v2qFile()));
    ASSERT_TRUE(v2q.Import());
    v2q.fillMissingVoices(ImportType::V2Q);
    fill(2);
    ASSERT_TRUE(v2q.CopyVoiceToModel(1, 127, 1, 5));
    // The initial voice has gone through the file object and into a memory with another block
    // order, and its bytes must still be those of GetInitVoiceData.
    EXPECT_EQ(voice(1, 5), toBytes(voices.GetInitVoiceData(1)));
    EXPECT_EQ(v2q.VoiceName(1, 127), initialName);
}

} // namespace
